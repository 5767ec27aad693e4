// LayoutSizes: the sizes a UI element tells a layout that places it.
#pragma once

namespace tarvix::uikit {

// A flexible size below 0 means "not flexible". The calculate calls run before the sizes are read.
class LayoutSizes {
public:
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return 0; }
    virtual float PreferredWidth() const { return 0; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return 0; }
    virtual float PreferredHeight() const { return 0; }
    virtual float FlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 0; }

protected:
    ~LayoutSizes() = default;
};

}  // namespace tarvix::uikit
