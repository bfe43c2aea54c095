// The images module's table: the picture libraries' functions, loaded only with this module.

#include "vorn/scene/image_module/libraries.h"

namespace vorn::images {

namespace {

// Gathers the TIFF, WebP, GIF and OpenEXR functions into one constant table, through which the
// decoders call them. Most entries are the library functions' own addresses. The three WebP
// functions that are inline in the library's header go through small wrappers, so the header
// version they pass along is fixed when this module is built.
WebPDemuxer* demux(WebPData const* data) { return ::WebPDemux(data); }
int init_options(WebPAnimDecoderOptions* options) { return ::WebPAnimDecoderOptionsInit(options); }
WebPAnimDecoder* new_decoder(WebPData const* data, WebPAnimDecoderOptions const* options)
{
    return ::WebPAnimDecoderNew(data, options);
}

// Filled by position, so the order has to match the struct's fields exactly. The TIFF error and
// warning handler setters share a type: swapping them would still compile. An entry left off the
// end would silently become null.
Libraries const libraries{
    {Libraries::version, sizeof(Libraries)},
    &::TIFFOpenOptionsAlloc,
    &::TIFFOpenOptionsFree,
    &::TIFFOpenOptionsSetMaxSingleMemAlloc,
    &::TIFFOpenOptionsSetErrorHandlerExtR,
    &::TIFFOpenOptionsSetWarningHandlerExtR,
    &::TIFFClientOpenExt,
    &::TIFFClose,
    &::TIFFGetFieldDefaulted,
    &::TIFFRGBAImageOK,
    &::TIFFRGBAImageBegin,
    &::TIFFRGBAImageGet,
    &::TIFFRGBAImageEnd,
    &demux,
    &init_options,
    &new_decoder,
    &::WebPDemuxDelete,
    &::WebPDemuxGetI,
    &::WebPDemuxGetChunk,
    &::WebPDemuxReleaseChunkIterator,
    &::WebPAnimDecoderGetInfo,
    &::WebPAnimDecoderHasMoreFrames,
    &::WebPAnimDecoderGetNext,
    &::WebPAnimDecoderDelete,
    &::DGifOpen,
    &::DGifCloseFile,
    &::DGifGetRecordType,
    &::DGifGetImageHeader,
    &::DGifGetLine,
    &::DGifGetExtension,
    &::DGifGetExtensionNext,
    &::DGifExtensionToGCB,
    &::GifErrorString,
    &::exr_start_read,
    &::exr_finish,
    &::exr_get_user_data,
    &::exr_get_default_error_message,
    &::exr_get_storage,
    &::exr_get_data_window,
    &::exr_get_channels,
    &::exr_get_scanlines_per_chunk,
    &::exr_get_tile_sizes,
    &::exr_read_scanline_chunk_info,
    &::exr_read_tile_chunk_info,
    &::exr_decoding_initialize,
    &::exr_decoding_choose_default_routines,
    &::exr_decoding_run,
    &::exr_decoding_destroy,
};

}  // namespace

}  // namespace vorn::images

// Outside the namespaces, hence the full name; the table's unnamed namespace is still visible
// within this source.
ORLITH_MODULE(vorn::images::libraries)
