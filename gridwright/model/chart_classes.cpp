/*
 * Registers the chart's archived classes with an archive class registry, most of them with a check
 * that accepts only schema 0, and makes the registration into the global registry run once however
 * many chart views are built.
 */
#include "gridwright/model/chart_classes.h"

#include "gridwright/model/chart_axis.h"
#include "gridwright/model/chart_label.h"
#include "gridwright/model/model_data.h"
#include "gridwright/model/model_info.h"
#include "gridwright/model/model_kinds.h"

#include <mutex>

namespace {

bool SchemaZeroOnly(uint16_t schema)
{
    return schema == 0;
}

} // namespace

void RegisterChartClasses(ArchiveClassRegistry& registry)
{
    registry.add<CAxis>(SchemaZeroOnly);
    registry.add<CLabel>(SchemaZeroOnly);
    registry.add<CModelInfo>(); // versioned: the record carries its own version
    registry.add<CModelMarkers>(SchemaZeroOnly);
    registry.add<CModelLine>(SchemaZeroOnly);
    // Like CModelInfo, this class is registered without a schema check.
    registry.add<CModelSteps>();
    registry.add<CModelPins>(SchemaZeroOnly);
    registry.add<CModelBars>(SchemaZeroOnly);
    registry.add<CModelAreas>(SchemaZeroOnly);
    registry.add<CModelData>(SchemaZeroOnly);
}

void RegisterChartClassesOnce()
{
    // std::call_once makes concurrent first calls wait until the single registration has finished;
    // every later call returns at once.
    static std::once_flag registered;
    std::call_once(registered, [] { RegisterChartClasses(ArchiveClassRegistry::global()); });
}
