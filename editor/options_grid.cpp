#include "editor/options_grid.h"

#include "controls/propgrid/xml_property_grid.h"
#include "platform/classlib/control_class.h"

CXmlPropertyGrid* CreateOptionsGrid(QWidget* dialog, QWidget* placeholder, const QString& path,
                                    IPropertyChangeNotifier* notifier)
{
    // The grid takes the placeholder's place, size and identifier.
    auto* grid = new CXmlPropertyGrid(dialog);
    grid->setMinimumSize(placeholder->minimumSize());
    CreateFromDlgItem(dialog, 901, grid);
    grid->EnableHeaderCtrl(false);
    // The option names are long; the values are mostly check boxes.
    grid->SetLeftColumnWidth(grid->minimumWidth() * 3 / 5);
    if (grid->LoadDescription(QStringLiteral("Properties.xml")))
        grid->BuildFromPath(path);
    grid->SetChangeNotifier(notifier);
    grid->UpdateAllValues();
    return grid;
}
