#include "telemetry/performance/PerformanceLogger.h"

#include "engine/core/SceneObject.h"
#include "engine/device/Hardware.h"
#include "engine/types/TypeRegistry.h"
#include "frame/menus/IMenu.h"
#include "frame/menus/MenuManager.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<PerformanceLogger>("PerformanceLogger"); }

void PerformanceLogger::AppendHardwareInfo(CustomEventData& dictionary) {
    constexpr std::int64_t megabyte = 1000000;
    // The allocator's figures stand in for a managed runtime's, the resident
    // size for an engine's own heap.
    dictionary.Set("processor_count", engine::Hardware::ProcessorCount())
        .Set("processor_frequency_mhz", engine::Hardware::ProcessorFrequencyMhz())
        .Set("processor_type", engine::Hardware::ProcessorType())
        .Set("graphics_memory_size_mb", engine::Hardware::GraphicsMemorySizeMb())
        .Set("system_memory_size_mb", engine::Hardware::SystemMemorySizeMb())
        .Set("total_used_mono_memory_mb", engine::Hardware::AllocatedBytes() / megabyte)
        .Set("total_heap_mono_memory_mb", engine::Hardware::HeapBytes() / megabyte)
        .Set("total_unity_memory_mb", engine::Hardware::ResidentBytes() / megabyte);
}

void PerformanceLogger::SetMenuManager(Halvorn::UI::MenuManager* manager) {
    if (_menuManager) _menuManager->TopMenuChanged.Remove(_token);
    _menuManager = manager;
    if (manager)
        _token = manager->TopMenuChanged.Add(
            [this](Halvorn::UI::MenuManager* sender, const auto&) { OnTopMenuChanged(*sender); });
}

void PerformanceLogger::OnTopMenuChanged(Halvorn::UI::MenuManager& manager) {
    const auto stack = manager.MenuStack();
    engine::SceneObject* top = stack.empty() ? nullptr : stack.back()->gameObject();
    _topMenu = top ? top->Name() : std::string();
}

void PerformanceLogger::OnDestroy() {
    if (_menuManager) _menuManager->TopMenuChanged.Remove(_token);
}
