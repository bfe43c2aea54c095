#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "vorn/base/callback.h"
#include "vorn/element/element.h"
#include "vorn/elements/image_source.h"
#include "vorn/elements/img_state.h"
#include "vorn/elements/interactive_element.h"
#include "vorn/style/object_fit.h"
#include "vorn/style/styled.h"

namespace vorn {

// The image's own settings. The loading element shows once a picture has taken 200 ms; the
// fallback shows when it failed.
struct ImageStyle {
    using Builder = std::shared_ptr<Callback<AnyElement()>>;
    Builder loading;
    Builder fallback;
    ObjectFit object_fit = ObjectFit::Contain;
    bool grayscale = false;
};

// What layout hands to prepaint and paint.
struct ImgLayoutState {
    std::size_t frame_index = 0;
    // The loading or fallback element drawn instead of the picture.
    std::optional<AnyElement> replacement;
};

// The element that shows a picture, still or animated, fitted into its box. Apart from the
// picture it is an interactive element without children, like a div.
class Img : public Styled<Img>, public InteractiveElement<Img> {
public:
    using LayoutState = ImgLayoutState;
    using PaintState = std::optional<Hitbox>;

    explicit Img(ImageSource source) : source_(std::move(source)) {}

    using InteractiveElement<Img>::id;
    std::optional<ElementId> id() const { return interactivity_->element_id; }
    std::optional<A11yRole> a11y_role() const { return interactivity_->a11y_role(); }

    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const* id, Window& window, App& app);
    PaintState prepaint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState& state, Window& window, App& app);
    void paint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState& state, PaintState& hitbox, Window& window,
               App& app);

    StyleRefinement& style() { return interactivity_->base_style; }
    Interactivity& interactivity() { return *interactivity_; }

    Img grayscale(bool grayscale = true) &&
    {
        image_style_.grayscale = grayscale;
        return std::move(*this);
    }
    Img object_fit(ObjectFit fit) &&
    {
        image_style_.object_fit = fit;
        return std::move(*this);
    }
    template <typename F>
    Img with_loading(F build) &&
    {
        image_style_.loading = std::make_shared<Callback<AnyElement()>>(std::move(build));
        return std::move(*this);
    }
    template <typename F>
    Img with_fallback(F build) &&
    {
        image_style_.fallback = std::make_shared<Callback<AnyElement()>>(std::move(build));
        return std::move(*this);
    }
    Img image_cache(AnyImageCache cache) &&
    {
        image_cache_ = std::move(cache);
        return std::move(*this);
    }

private:
    // The image step of layout: state, picture or replacement, and the style it sizes.
    LayoutId layout_image(GlobalElementId const* id, Style const& style, LayoutState& layout, Window& window, App& app);
    void paint_image(Bounds<Pixels> bounds, Style const& style, LayoutState& layout, Window& window, App& app);
    AnyImageCache const* image_cache_in_effect(Window const& window) const;

    HeldInteractivity interactivity_;
    ImageSource source_;
    ImageStyle image_style_;
    std::optional<AnyImageCache> image_cache_;
};

inline Img img(ImageSource source) { return Img(std::move(source)); }

}  // namespace vorn
