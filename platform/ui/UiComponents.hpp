#pragma once

namespace Platform {

namespace Ui {
// Makes the interface components available to scene files: "Canvas", "RectTransform", "Image",
// "Text", "Button", "Toggle", "Slider", "ScrollRect", "VerticalLayoutGroup", "CanvasGroup",
// "UIAnimation", "FpsCounter". References to components are written "path/to/object:TypeName".
void RegisterComponents();
}  // namespace Ui

}  // namespace Platform
