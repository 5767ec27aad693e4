// EngineUIWrappers: canvases, graphics, controls, the event system and rectangle conversions for scripts.
#include "bridge/binders/EngineUIWrappers.hpp"

#include <string>

#include "bridge/binders/EngineWrappers.hpp"
#include "bridge/binding/StaticClass.hpp"
#include "platform/uikit/Button.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/CanvasScaler.hpp"
#include "platform/uikit/EventSystem.hpp"
#include "platform/uikit/Image.hpp"
#include "platform/uikit/Mask.hpp"
#include "platform/uikit/MaskableGraphic.hpp"
#include "platform/uikit/MeshEffect.hpp"
#include "platform/uikit/PointerDriver.hpp"
#include "platform/uikit/RawImage.hpp"
#include "platform/uikit/RectMask.hpp"
#include "platform/uikit/RectTransformUtility.hpp"
#include "platform/uikit/ScrollRect.hpp"
#include "platform/uikit/ShadowEffect.hpp"
#include "platform/uikit/Slider.hpp"
#include "platform/uikit/StandInComponents.hpp"
#include "platform/uikit/Text.hpp"

namespace tarvix::bridge {

namespace {

using core::Vector2;
using namespace uikit;

// The camera is passed on as a raw pointer; no core::Ref is made here, in contrast to the
// material, sprite, texture and font setters below.
void setWorldCamera(Canvas& canvas, engine::Camera* camera) { canvas.SetWorldCamera(camera); }

// Returns a raw pointer, the counterpart of the raw pointer that the setter accepts, so scripts
// can read a material and assign it back through the same property.
engine::Material* graphicMaterial(const Graphic& graphic) { return graphic.GetMaterial(); }
// SetMaterial takes a core::Ref, so the script's raw pointer is wrapped first. A null pointer
// isn't filtered out and reaches SetMaterial.
void setGraphicMaterial(Graphic& graphic, engine::Material* material) {
    graphic.SetMaterial(core::Ref<engine::Material>(material));
}
// Takes the graphic by non-const reference, unlike graphicMaterial, so treat this read as one that
// may alter the graphic's state.
engine::Material* materialForRendering(Graphic& graphic) { return graphic.MaterialForRendering(); }
engine::Texture* graphicTexture(const Graphic& graphic) { return graphic.MainTexture(); }
// The point comes before the camera, the order that Graphic::Raycast expects, and the bool result
// is returned unchanged.
bool graphicRaycast(const Graphic& graphic, const Vector2& screen, engine::Camera* camera) {
    return graphic.Raycast(screen, camera);
}

engine::Sprite* imageSprite(const Image& image) { return image.GetSprite(); }
// Same pattern as setGraphicMaterial: the raw pointer becomes a core::Ref because that is the
// parameter type of SetSprite.
void setImageSprite(Image& image, engine::Sprite* sprite) {
    image.SetSprite(core::Ref<engine::Sprite>(sprite));
}
engine::Texture* rawTexture(const RawImage& image) { return image.GetTexture(); }
// Wraps the pointer for SetTexture. The parameter is the base type Texture, so the property isn't
// tied to one particular kind of texture.
void setRawTexture(RawImage& image, engine::Texture* texture) {
    image.SetTexture(core::Ref<engine::Texture>(texture));
}
engine::Font* textFont(const Text& text) { return text.GetFont(); }
// Wraps the pointer for SetFont, so that the font property can be written with the same raw
// pointer type that textFont returns.
void setTextFont(Text& text, engine::Font* font) { text.SetFont(core::Ref<engine::Font>(font)); }

using Action = core::Delegate<void()>;
using FloatAction = core::Delegate<void(float)>;
// The listener arrives as a reference to a delegate. An empty reference is ignored, which also
// guards the dereference; otherwise the delegate itself is handed to the click event.
void addClick(Button& button, core::Ref<Action> listener) {
    if (listener) button.OnClick().AddListener(*listener);
}
// Passes the delegate in the same dereferenced form that addClick uses, so both calls give the
// event the same kind of value to work with. An empty reference leaves the event untouched.
void removeClick(Button& button, core::Ref<Action> listener) {
    if (listener) button.OnClick().RemoveListener(*listener);
}
// Counterpart of addClick for sliders. The delegate type differs because this event passes a float
// to its listeners, where a click passes nothing.
void addValueChanged(Slider& slider, core::Ref<FloatAction> listener) {
    if (listener) slider.OnValueChanged().AddListener(*listener);
}
// Mirrors addValueChanged, including the silent return on an empty reference, so a script needs no
// nil check of its own before removing.
void removeValueChanged(Slider& slider, core::Ref<FloatAction> listener) {
    if (listener) slider.OnValueChanged().RemoveListener(*listener);
}
// Returns the address of the event held behind the slider, not a copy, typed as its base class.
// The pointer carries no ownership, so it mustn't be used after the slider is gone.
engine::EngineEventBase* valueChangedEvent(Slider& slider) { return &slider.OnValueChanged(); }

// Returns whatever EventSystem::Current gives at the moment of the call; nothing is cached here,
// so each read of the property asks again.
EventSystem* currentEventSystem() { return EventSystem::Current(); }
// Takes one pointer sample, a screen position plus the pressed state. Both values go together in
// each call, so a script reports a press or release by changing the flag between calls.
void processPointer(EventSystem& events, const Vector2& screen, bool pressed) {
    events.ProcessPointer(screen, pressed);
}
engine::GameObject* pointerOver(const EventSystem& events) { return events.PointerOver(); }
engine::GameObject* selectedObject(const EventSystem& events) { return events.CurrentSelectedGameObject(); }
// Takes the object as a raw pointer and passes it on without a check. The property
// currentSelectedGameObject has no setter, so scripts change the selection through this method.
void setSelectedObject(EventSystem& events, engine::GameObject* selected) {
    events.SetSelectedGameObject(selected);
}

// The target is stored in a handle rather than as a plain pointer, so get() is needed to reach the
// object. That is why the three targets are bound as getters and not as fields.
engine::GameObject* pressTarget(const PointerEventData& data) { return data.pointerPress.get(); }
engine::GameObject* dragTarget(const PointerEventData& data) { return data.pointerDrag.get(); }
engine::GameObject* enterTarget(const PointerEventData& data) { return data.pointerEnter.get(); }

// The pointer steps of a scroll view, for scripts that pass events on.
void scrollBeginDrag(ScrollRect& view, PointerEventData* data) {
    // The event data comes as a pointer while OnBeginDrag takes a reference, so null has to be
    // caught before the dereference. With null the step is skipped without an error.
    if (data) view.OnBeginDrag(*data);
}
void scrollDrag(ScrollRect& view, PointerEventData* data) {
    // Forwards one drag step under the same null rule as scrollBeginDrag. The data object is
    // passed by reference, so the view sees the script's own object and not a copy.
    if (data) view.OnDrag(*data);
}
void scrollEndDrag(ScrollRect& view, PointerEventData* data) {
    // Because null data is skipped, a script that began a drag must pass real data here for the
    // view to receive the end of it.
    if (data) view.OnEndDrag(*data);
}
void scrollScroll(ScrollRect& view, PointerEventData* data) {
    // Goes to OnScroll with the same data type as the drag steps, but stands apart from the begin,
    // drag and end sequence.
    if (data) view.OnScroll(*data);
}

// The bool is the return value and the converted point comes back through the last parameter, so
// callers should test the result before they use the point.
bool screenToLocal(engine::RectTransform& rect, const Vector2& screen, engine::Camera* camera,
                   Vector2& local) {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, camera, local);
}
// Differs from screenToLocal in its output: a Vector3 in world space rather than a Vector2 in the
// rectangle's own space.
bool screenToWorld(engine::RectTransform& rect, const Vector2& screen, engine::Camera* camera,
                   core::Vector3& world) {
    return RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, screen, camera, world);
}
// Answers only yes or no. Use screenToLocal when the position inside the rectangle is needed as
// well.
bool containsScreenPoint(engine::RectTransform& rect, const Vector2& screen, engine::Camera* camera) {
    return RectTransformUtility::RectangleContainsScreenPoint(rect, screen, camera);
}
// Here the camera is the first argument, while in the three functions above it follows the screen
// point. The result is returned directly, with no success flag.
Vector2 worldToScreen(engine::Camera* camera, const core::Vector3& world) {
    return RectTransformUtility::WorldToScreenPoint(camera, world);
}

}  // namespace

// All properties can be written except isRootCanvas, which has a getter only. The world camera is
// the one setter that goes through an adapter.
void regCanvas(lua_State* L) {
    ClassBinder<Canvas>(L, "Engine.Canvas")
        .property<"renderMode", &Canvas::GetRenderMode, &Canvas::SetRenderMode>()
        .property<"sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder>()
        .property<"overrideSorting", &Canvas::OverrideSorting, &Canvas::SetOverrideSorting>()
        .property<"worldCamera", &Canvas::WorldCamera, &setWorldCamera>()
        .property<"planeDistance", &Canvas::PlaneDistance, &Canvas::SetPlaneDistance>()
        .property<"scaleFactor", &Canvas::ScaleFactor, &Canvas::SetScaleFactor>()
        .property<"isRootCanvas", &Canvas::IsRootCanvas>()
        .end();
}

// scaleFactor is registered here as well as on Canvas, and the two go to different objects: this
// one calls CanvasScaler's accessors, the other Canvas's.
void regCanvasScaler(lua_State* L) {
    ClassBinder<CanvasScaler>(L, "Engine.UI.CanvasScaler")
        .property<"uiScaleMode", &CanvasScaler::UiScaleMode, &CanvasScaler::SetUiScaleMode>()
        .property<"referenceResolution", &CanvasScaler::ReferenceResolution,
                  &CanvasScaler::SetReferenceResolution>()
        .property<"matchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight,
                  &CanvasScaler::SetMatchWidthOrHeight>()
        .property<"scaleFactor", &CanvasScaler::ScaleFactor, &CanvasScaler::SetScaleFactor>()
        .end();
}

// The properties canvas, materialForRendering, mainTexture and depth have getters only. To change
// what is drawn, a script sets color or material, or calls one of the dirty methods, which are
// exposed for changes made by other means.
void regGraphic(lua_State* L) {
    ClassBinder<Graphic>(L, "Engine.UI.Graphic")
        .property<"color", &Graphic::Color, &Graphic::SetColor>()
        .property<"raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget>()
        .property<"canvas", &Graphic::GetCanvas>()
        .property<"material", &graphicMaterial, &setGraphicMaterial>()
        .property<"materialForRendering", &materialForRendering>()
        .property<"mainTexture", &graphicTexture>()
        .property<"depth", &Graphic::Depth>()
        .method<"SetVerticesDirty", &Graphic::SetVerticesDirty>()
        .method<"SetMaterialDirty", &Graphic::SetMaterialDirty>()
        .method<"SetAllDirty", &Graphic::SetAllDirty>()
        .method<"GetPixelAdjustedRect", &Graphic::GetPixelAdjustedRect>()
        .method<"Raycast", &graphicRaycast>()
        .end();
}

// Adds only the masking members; color, material and the raycast members are registered on Graphic
// in regGraphic. The stencil depth is read-only, while maskable can be switched.
void regMaskableGraphic(lua_State* L) {
    ClassBinder<MaskableGraphic>(L, "Engine.UI.MaskableGraphic")
        .property<"maskable", &MaskableGraphic::Maskable, &MaskableGraphic::SetMaskable>()
        .property<"stencilDepth", &MaskableGraphic::StencilDepth>()
        .end();
}

// The preferred sizes are read-only results. SetNativeSize is a method rather than a property
// because it acts on the image and takes no value from the script.
void regImage(lua_State* L) {
    ClassBinder<Image>(L, "Engine.UI.Image")
        .method<"SetNativeSize", &Image::SetNativeSize>()
        .property<"sprite", &imageSprite, &setImageSprite>()
        .property<"type", &Image::Type, &Image::SetType>()
        .property<"fillCenter", &Image::FillCenter, &Image::SetFillCenter>()
        .property<"preferredWidth", &Image::PreferredWidth>()
        .property<"preferredHeight", &Image::PreferredHeight>()
        .end();
}

// Its texture property is separate from mainTexture on Graphic: this one can be assigned, while
// mainTexture can only be read.
void regRawImage(lua_State* L) {
    ClassBinder<RawImage>(L, "Engine.UI.RawImage")
        .property<"texture", &rawTexture, &setRawTexture>()
        .property<"uvRect", &RawImage::UvRect, &RawImage::SetUvRect>()
        .end();
}

// font is the one property that needs adapters, because of the core::Ref in its setter. The
// preferred sizes have no setters; scripts influence them through the text and font settings.
void regText(lua_State* L) {
    ClassBinder<Text>(L, "Engine.UI.Text")
        .property<"text", &Text::GetText, &Text::SetText>()
        .property<"font", &textFont, &setTextFont>()
        .property<"fontSize", &Text::FontSize, &Text::SetFontSize>()
        .property<"fontStyle", &Text::GetFontStyle, &Text::SetFontStyle>()
        .property<"lineSpacing", &Text::LineSpacing, &Text::SetLineSpacing>()
        .property<"supportRichText", &Text::SupportRichText, &Text::SetSupportRichText>()
        .property<"preferredWidth", &Text::PreferredWidth>()
        .property<"preferredHeight", &Text::PreferredHeight>()
        .end();
}

// MaskEnabled is bound as a method, so scripts must call it with parentheses, unlike the two
// properties beside it.
void regMask(lua_State* L) {
    ClassBinder<Mask>(L, "Engine.UI.Mask")
        .property<"showMaskGraphic", &Mask::ShowMaskGraphic, &Mask::SetShowMaskGraphic>()
        .property<"graphic", &Mask::GetGraphic>()
        .method<"MaskEnabled", &Mask::MaskEnabled>()
        .end();
}

// Opens and closes the binder with no members between, so just the class itself is registered
// under its dotted name.
void regRectMask(lua_State* L) { ClassBinder<RectMask>(L, "Engine.UI.RectMask").end(); }

// The graphic is read-only: a script can find out which graphic the effect works on but can't
// redirect it here.
void regMeshEffect(lua_State* L) {
    ClassBinder<MeshEffect>(L, "Engine.UI.MeshEffect").property<"graphic", &MeshEffect::GetGraphic>().end();
}

// Each of the three settings has both accessors bound directly, with no adapter, since no asset
// reference is involved.
void regShadowEffect(lua_State* L) {
    ClassBinder<ShadowEffect>(L, "Engine.UI.ShadowEffect")
        .property<"effectColor", &ShadowEffect::EffectColor, &ShadowEffect::SetEffectColor>()
        .property<"effectDistance", &ShadowEffect::EffectDistance, &ShadowEffect::SetEffectDistance>()
        .property<"useGraphicAlpha", &ShadowEffect::UseGraphicAlpha, &ShadowEffect::SetUseGraphicAlpha>()
        .end();
}

// Holds interactable alone. The listener members sit on Button and Slider, whose events have
// different signatures.
void regSelectable(lua_State* L) {
    ClassBinder<Selectable>(L, "Engine.UI.Selectable")
        .property<"interactable", &Selectable::Interactable, &Selectable::SetInteractable>()
        .end();
}

// The click event is reached only through the add and remove pair; unlike Slider, no property
// hands out the event object itself.
void regButton(lua_State* L) {
    ClassBinder<Button>(L, "Engine.UI.Button")
        .method<"AddClickListener", &addClick>()
        .method<"RemoveClickListener", &removeClick>()
        .end();
}

// Scripts have two routes to the same event: the listener methods, which skip an empty delegate,
// and onValueChanged, which hands out the event object. The range and the value are separate
// properties, so a script chooses the order in which it sets them.
void regSlider(lua_State* L) {
    ClassBinder<Slider>(L, "Engine.UI.Slider")
        .method<"AddValueChangedListener", &addValueChanged>()
        .method<"RemoveValueChangedListener", &removeValueChanged>()
        .property<"onValueChanged", &valueChangedEvent>()
        .property<"minValue", &Slider::MinValue, &Slider::SetMinValue>()
        .property<"maxValue", &Slider::MaxValue, &Slider::SetMaxValue>()
        .property<"wholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers>()
        .property<"value", &Slider::Value, &Slider::SetValue>()
        .property<"normalizedValue", &Slider::NormalizedValue, &Slider::SetNormalizedValue>()
        .end();
}

// The plain data members are bound as fields, straight to the struct. The three targets are
// handles and go through getters, so scripts can read them but can't assign them.
void regPointerEventData(lua_State* L) {
    ClassBinder<PointerEventData>(L, "Engine.EventSystems.PointerEventData")
        .field<"position", &PointerEventData::position>()
        .field<"delta", &PointerEventData::delta>()
        .field<"pressPosition", &PointerEventData::pressPosition>()
        .field<"scrollDelta", &PointerEventData::scrollDelta>()
        .field<"pointerId", &PointerEventData::pointerId>()
        .field<"clickCount", &PointerEventData::clickCount>()
        .field<"dragging", &PointerEventData::dragging>()
        .field<"eligibleForClick", &PointerEventData::eligibleForClick>()
        .property<"pointerEnter", &enterTarget>()
        .property<"pointerPress", &pressTarget>()
        .property<"pointerDrag", &dragTarget>()
        .end();
}

// The pointed-at and the selected object are read-only properties, and the selection changes
// through SetSelectedGameObject. current is static, so it is read from the class and not from an
// instance.
void regEventSystem(lua_State* L) {
    ClassBinder<EventSystem>(L, "Engine.EventSystems.EventSystem")
        .method<"ProcessPointer", &processPointer>()
        .method<"IsPointerOverGameObject", &EventSystem::IsPointerOverGameObject>()
        .property<"pointerOver", &pointerOver>()
        .property<"currentSelectedGameObject", &selectedObject>()
        .method<"SetSelectedGameObject", &setSelectedObject>()
        .property<"pixelDragThreshold", &EventSystem::PixelDragThreshold,
                  &EventSystem::SetPixelDragThreshold>()
        .property<"useEngineInput", &EventSystem::UseEngineInput, &EventSystem::SetUseEngineInput>()
        .staticProperty<"current", &currentEventSystem>()
        .end();
}

// Bound through a StaticClass tag because all four functions are static. The first two have an
// output parameter besides their bool result, so their adapters keep it as a reference in last
// place.
void regRectTransformUtility(lua_State* L) {
    ClassBinder<StaticClass<"Engine.RectTransformUtility">>(L, "Engine.RectTransformUtility")
        .staticMethod<"ScreenPointToLocalPointInRectangle", &screenToLocal>()
        .staticMethod<"ScreenPointToWorldPointInRectangle", &screenToWorld>()
        .staticMethod<"RectangleContainsScreenPoint", &containsScreenPoint>()
        .staticMethod<"WorldToScreenPoint", &worldToScreen>()
        .end();
}

// The settings and positions bind directly to ScrollRect. Only the four pointer methods use
// adapters, because scripts pass the event data as a pointer that may be null, whereas the view
// takes a reference.
void regScrollRect(lua_State* L) {
    ClassBinder<ScrollRect>(L, "Engine.UI.ScrollRect")
        .property<"content", &ScrollRect::Content, &ScrollRect::SetContent>()
        .property<"viewport", &ScrollRect::Viewport, &ScrollRect::SetViewport>()
        .property<"horizontal", &ScrollRect::Horizontal, &ScrollRect::SetHorizontal>()
        .property<"vertical", &ScrollRect::Vertical, &ScrollRect::SetVertical>()
        .property<"movementType", &ScrollRect::GetMovementType, &ScrollRect::SetMovementType>()
        .property<"elasticity", &ScrollRect::Elasticity, &ScrollRect::SetElasticity>()
        .property<"inertia", &ScrollRect::Inertia, &ScrollRect::SetInertia>()
        .property<"decelerationRate", &ScrollRect::DecelerationRate, &ScrollRect::SetDecelerationRate>()
        .property<"scrollSensitivity", &ScrollRect::ScrollSensitivity, &ScrollRect::SetScrollSensitivity>()
        .property<"velocity", &ScrollRect::Velocity, &ScrollRect::SetVelocity>()
        .property<"normalizedPosition", &ScrollRect::NormalizedPosition, &ScrollRect::SetNormalizedPosition>()
        .property<"horizontalNormalizedPosition", &ScrollRect::HorizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition>()
        .property<"verticalNormalizedPosition", &ScrollRect::VerticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition>()
        .method<"OnBeginDrag", &scrollBeginDrag>()
        .method<"OnDrag", &scrollDrag>()
        .method<"OnEndDrag", &scrollEndDrag>()
        .method<"OnScroll", &scrollScroll>()
        .end();
}

// Down, Move and Up are bound directly as static methods, with no adapter or check in between, so
// their arguments are exactly those of PointerDriver.
void regPointerDriver(lua_State* L) {
    ClassBinder<StaticClass<"Engine.EventSystems.PointerDriver">>(L, "Engine.EventSystems.PointerDriver")
        .staticMethod<"Down", &PointerDriver::Down>()
        .staticMethod<"Move", &PointerDriver::Move>()
        .staticMethod<"Up", &PointerDriver::Up>()
        .end();
}

// Registers the class with no members, as do the scrollbar, content size fitter and toggle group
// functions that follow.
void regInputField(lua_State* L) { ClassBinder<InputField>(L, "Engine.UI.InputField").end(); }
void regScrollbar(lua_State* L) { ClassBinder<Scrollbar>(L, "Engine.UI.Scrollbar").end(); }
void regContentSizeFitter(lua_State* L) {
    ClassBinder<ContentSizeFitter>(L, "Engine.UI.ContentSizeFitter").end();
}
void regToggleGroup(lua_State* L) { ClassBinder<ToggleGroup>(L, "Engine.UI.ToggleGroup").end(); }

}  // namespace tarvix::bridge
