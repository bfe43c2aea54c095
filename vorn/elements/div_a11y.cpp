#include "vorn/elements/div.h"
#include "vorn/window/window.h"

namespace vorn {

namespace {

template <typename T, typename U>
void copy_if_set(std::optional<T> const& field, std::optional<U>& property)
{
    if (field) {
        property = U(*field);
    }
}

std::optional<std::string> owned(std::optional<util::SharedString> const& text)
{
    return text ? std::optional<std::string>(text->str()) : std::nullopt;
}

}  // namespace

void Div::write_a11y_info(A11yNode& node) const
{
    static AriaProperties const none;
    AriaProperties const& aria = interactivity_->aria ? *interactivity_->aria : none;
    node.author_id = owned(aria.author_id);
    if (aria.label) {
        node.label = aria.label->str();
    }
    node.description = owned(aria.description);
    node.keyboard_shortcut = owned(aria.keyboard_shortcut);
    copy_if_set(aria.selected, node.selected);
    copy_if_set(aria.expanded, node.expanded);
    copy_if_set(aria.toggled, node.toggled);
    copy_if_set(aria.numeric_value, node.numeric_value);
    copy_if_set(aria.min_numeric_value, node.min_numeric_value);
    copy_if_set(aria.max_numeric_value, node.max_numeric_value);
    copy_if_set(aria.numeric_value_step, node.numeric_value_step);
    if (aria.value) {
        node.value = aria.value->str();
    }
    node.placeholder = owned(aria.placeholder);
    copy_if_set(aria.orientation, node.orientation);
    copy_if_set(aria.level, node.level);
    copy_if_set(aria.position_in_set, node.position_in_set);
    copy_if_set(aria.size_of_set, node.size_of_set);
    copy_if_set(aria.row_index, node.row_index);
    copy_if_set(aria.column_index, node.column_index);
    copy_if_set(aria.row_count, node.row_count);
    copy_if_set(aria.column_count, node.column_count);
    copy_if_set(aria.text_selection, node.text_selection);
    node.multiline = aria.multiline;

    if (!interactivity_->click_listeners.empty()) {
        node.add_action(A11yAction::Click);
    }
    if (interactivity_->tracked_focus_handle || interactivity_->focusable) {
        node.add_action(A11yAction::Focus);
    }
    for (auto const& [action, handler] : interactivity_->a11y_actions) {
        node.add_action(action);
    }
}

void Interactivity::prepaint_focus(GlobalElementId const* id, Window& window, App&)
{
    if (tracked_focus_handle) {
        FocusId const focus = tracked_focus_handle->id();
        bool const focused = window.focused() == focus;
        window.next_frame_dispatch().set_focus_id(focus);
        if (focused) {
            window.next_frame_focus = focus;
        }
        if (window.a11y.building()) {
            if (id) {
                window.a11y.set_focusable(id->hash(), focus);
                if (focused) {
                    window.a11y.set_focus(id->hash());
                }
            } else if (focused) {
                window.a11y.report_missing_node(focus, "it has no element id");
            }
        }
    }
    if (a11y_active_descendant && id && window.a11y.building()) {
        window.a11y.set_active_descendant(id->hash());
    }
}

void Interactivity::paint_a11y_actions(GlobalElementId const* id, Window& window)
{
    if (window.a11y.building() && id) {
        for (auto& [action, handler] : a11y_actions) {
            auto shared = std::make_shared<Callback<void(Window&, App&)>>(std::move(handler));
            window.on_a11y_action(id->hash(), action, [shared](std::optional<std::string> const&, Window& window, App& app) {
                (*shared)(window, app);
            });
        }
    }
    a11y_actions.clear();
}

}  // namespace vorn
