#pragma once

#include <cstdint>
#include <string_view>

#include <gif_lib.h>
#include <openexr.h>
#include <tiffio.h>
#include <webp/demux.h>

#include "util/module.h"

// The libraries of the picture formats a writer's page rarely holds (TIFF, WebP, GIF, OpenEXR), a
// module of their own: they are loaded with the first such picture, not with the program. The
// table is the libraries' own functions the decoders call, each under its own name and type; the
// decoders stay the program's.
namespace vorn::images {

inline constexpr std::string_view module_name = "images";

struct Libraries {
    static constexpr std::uint32_t version = 1;
    util::module::Header header;

    decltype(&::TIFFOpenOptionsAlloc) TIFFOpenOptionsAlloc;
    decltype(&::TIFFOpenOptionsFree) TIFFOpenOptionsFree;
    decltype(&::TIFFOpenOptionsSetMaxSingleMemAlloc) TIFFOpenOptionsSetMaxSingleMemAlloc;
    decltype(&::TIFFOpenOptionsSetErrorHandlerExtR) TIFFOpenOptionsSetErrorHandlerExtR;
    decltype(&::TIFFOpenOptionsSetWarningHandlerExtR) TIFFOpenOptionsSetWarningHandlerExtR;
    decltype(&::TIFFClientOpenExt) TIFFClientOpenExt;
    decltype(&::TIFFClose) TIFFClose;
    decltype(&::TIFFGetFieldDefaulted) TIFFGetFieldDefaulted;
    decltype(&::TIFFRGBAImageOK) TIFFRGBAImageOK;
    decltype(&::TIFFRGBAImageBegin) TIFFRGBAImageBegin;
    decltype(&::TIFFRGBAImageGet) TIFFRGBAImageGet;
    decltype(&::TIFFRGBAImageEnd) TIFFRGBAImageEnd;

    // The header's inline WebPDemux, WebPAnimDecoderOptionsInit and WebPAnimDecoderNew, with the
    // version of the header the module was built with.
    WebPDemuxer* (*WebPDemux)(WebPData const* data);
    int (*WebPAnimDecoderOptionsInit)(WebPAnimDecoderOptions* options);
    WebPAnimDecoder* (*WebPAnimDecoderNew)(WebPData const* data, WebPAnimDecoderOptions const* options);
    decltype(&::WebPDemuxDelete) WebPDemuxDelete;
    decltype(&::WebPDemuxGetI) WebPDemuxGetI;
    decltype(&::WebPDemuxGetChunk) WebPDemuxGetChunk;
    decltype(&::WebPDemuxReleaseChunkIterator) WebPDemuxReleaseChunkIterator;
    decltype(&::WebPAnimDecoderGetInfo) WebPAnimDecoderGetInfo;
    decltype(&::WebPAnimDecoderHasMoreFrames) WebPAnimDecoderHasMoreFrames;
    decltype(&::WebPAnimDecoderGetNext) WebPAnimDecoderGetNext;
    decltype(&::WebPAnimDecoderDelete) WebPAnimDecoderDelete;

    decltype(&::DGifOpen) DGifOpen;
    decltype(&::DGifCloseFile) DGifCloseFile;
    decltype(&::DGifGetRecordType) DGifGetRecordType;
    decltype(&::DGifGetImageHeader) DGifGetImageHeader;
    decltype(&::DGifGetLine) DGifGetLine;
    decltype(&::DGifGetExtension) DGifGetExtension;
    decltype(&::DGifGetExtensionNext) DGifGetExtensionNext;
    decltype(&::DGifExtensionToGCB) DGifExtensionToGCB;
    decltype(&::GifErrorString) GifErrorString;

    decltype(&::exr_start_read) exr_start_read;
    decltype(&::exr_finish) exr_finish;
    decltype(&::exr_get_user_data) exr_get_user_data;
    decltype(&::exr_get_default_error_message) exr_get_default_error_message;
    decltype(&::exr_get_storage) exr_get_storage;
    decltype(&::exr_get_data_window) exr_get_data_window;
    decltype(&::exr_get_channels) exr_get_channels;
    decltype(&::exr_get_scanlines_per_chunk) exr_get_scanlines_per_chunk;
    decltype(&::exr_get_tile_sizes) exr_get_tile_sizes;
    decltype(&::exr_read_scanline_chunk_info) exr_read_scanline_chunk_info;
    decltype(&::exr_read_tile_chunk_info) exr_read_tile_chunk_info;
    decltype(&::exr_decoding_initialize) exr_decoding_initialize;
    decltype(&::exr_decoding_choose_default_routines) exr_decoding_choose_default_routines;
    decltype(&::exr_decoding_run) exr_decoding_run;
    decltype(&::exr_decoding_destroy) exr_decoding_destroy;
};

}  // namespace vorn::images
