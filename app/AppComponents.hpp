#pragma once

namespace App {

// Makes the program's own demo components nameable in scene files: "DemoController",
// "ResourceStackDemo".
void RegisterAppComponents();

}  // namespace App
