#pragma once

namespace Platform {

// Makes the interface components available to scene files: "Canvas", "RectTransform", "Image",
// "Text", "Button", "Toggle", "Slider", "ScrollRect", "VerticalLayoutGroup", "CanvasGroup",
// "UIAnimation", "FpsCounter". References to components are written "path/to/object:TypeName".
void RegisterUiComponents();

}  // namespace Platform
