#pragma once

// Component types of the worker modules that scene files may name.
namespace Game::People::Module {

void RegisterModuleComponents();

}  // namespace Game::People::Module
