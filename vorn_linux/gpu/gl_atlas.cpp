// The sprite atlas's GL textures.

#include "vorn_linux/gpu/gl_atlas.h"

#include "vorn_linux/gpu/gl.h"

namespace vorn_linux {

using vorn::Atlas;
using vorn::AtlasGpu;
using vorn::AtlasGpuTexture;
using vorn::AtlasTextureKind;
using vorn::Bounds;
using vorn::DevicePixels;
using vorn::Size;

namespace {

// Carries two interfaces: the atlas writes through AtlasGpuTexture, the renderer binds through
// GlTextureHandle. gl_texture_of crosses from the first to the second.
class GlAtlasTexture final : public AtlasGpuTexture, public GlTextureHandle {
public:
    GlAtlasTexture(AtlasTextureKind kind, Size<DevicePixels> size, std::shared_ptr<AtlasUploads> uploads)
        : kind_(kind), size_(size), uploads_(std::move(uploads)), name_(make(kind, size))
    {
    }
    ~GlAtlasTexture() override { glDeleteTextures(1, &name_); }

    void upload(Bounds<DevicePixels> region, std::span<std::uint8_t const> bytes) override
    {
        // Rows are tightly packed: one byte per monochrome pixel, four per polychrome one.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Zero makes GL take the region's width as the row length. With GL's default alignment of
        // 4, a monochrome row 5 pixels wide would be read as 8 bytes, skewing each row after the
        // first.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        bool mono = kind_ == AtlasTextureKind::Monochrome;
        glTextureSubImage2D(name_, 0, region.origin.x.value, region.origin.y.value, region.size.width.value,
                            region.size.height.value, mono ? GL_RED : GL_BGRA, GL_UNSIGNED_BYTE, bytes.data());
        // The renderer matches this pointer against gl_texture_of's result to find the sprites to
        // redraw, then empties the list.
        if (uploads_) {
            uploads_->uploads.push_back({this, region});
        }
    }

    // Immutable storage cannot be resized, so a taller texture takes over the old rows at the same
    // coordinates and tile bounds stay valid. `height` must not be below the present one, or the
    // copy would overrun the new texture. The GL name changes while this object's address stays,
    // so gl_name() has to be asked again for each draw.
    void grow(DevicePixels height) override
    {
        Size<DevicePixels> const taller{size_.width, height};
        GLuint const grown = make(kind_, taller);
        glCopyImageSubData(name_, GL_TEXTURE_2D, 0, 0, 0, 0, grown, GL_TEXTURE_2D, 0, 0, 0, 0, size_.width.value,
                           size_.height.value, 1);
        glDeleteTextures(1, &name_);
        name_ = grown;
        // Set only after the copy, which needs the old height.
        size_ = taller;
    }

    std::uint32_t gl_name() const override { return name_; }
    Size<DevicePixels> gl_size() const override { return size_; }

private:
    static GLuint make(AtlasTextureKind kind, Size<DevicePixels> size)
    {
        GLuint name = 0;
        glCreateTextures(GL_TEXTURE_2D, 1, &name);
        glTextureStorage2D(name, 1, kind == AtlasTextureKind::Monochrome ? GL_R8 : GL_RGBA8, size.width.value,
                           size.height.value);
        glTextureParameteri(name, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTextureParameteri(name, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // GL repeats by default, and linear filtering at an edge would then blend in texels from
        // the opposite side.
        glTextureParameteri(name, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTextureParameteri(name, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return name;
    }

    AtlasTextureKind kind_;
    Size<DevicePixels> size_;
    // Null when nobody asked for uploads to be noted.
    std::shared_ptr<AtlasUploads> uploads_;
    GLuint name_;
};

class GlAtlasGpu final : public AtlasGpu {
public:
    explicit GlAtlasGpu(std::shared_ptr<AtlasUploads> uploads) : uploads_(std::move(uploads)) {}
    std::shared_ptr<AtlasGpuTexture> create_texture(AtlasTextureKind kind, Size<DevicePixels> size) override
    {
        return std::make_shared<GlAtlasTexture>(kind, size, uploads_);
    }

private:
    std::shared_ptr<AtlasUploads> uploads_;
};

}  // namespace

std::shared_ptr<Atlas> make_gl_atlas(std::shared_ptr<AtlasUploads> uploads)
{
    return std::make_shared<Atlas>(std::make_shared<GlAtlasGpu>(std::move(uploads)));
}

// The result is borrowed: it lives only as long as the texture passed in.
GlTextureHandle const* gl_texture_of(AtlasGpuTexture const* texture)
{
    // Every texture of an atlas from make_gl_atlas is a GlAtlasTexture.
    return static_cast<GlAtlasTexture const*>(texture);
}

}  // namespace vorn_linux
