#pragma once

// Registers every class the chart writes into a layout file.

class ArchiveClassRegistry;

void RegisterChartClasses(ArchiveClassRegistry& registry);
// Into the global registry, once; the chart view's construction calls it.
void RegisterChartClassesOnce();
