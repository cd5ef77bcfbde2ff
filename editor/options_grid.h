#pragma once

#include <QString>

class CXmlPropertyGrid;
class IPropertyChangeNotifier;
class QWidget;

// The options grid of the page-tool dialogs: made in place of the dialog's
// placeholder 901, header off, filled from the built-in "Properties.xml" at
// the given path and reporting its changes to the notifier.
CXmlPropertyGrid* CreateOptionsGrid(QWidget* dialog, QWidget* placeholder, const QString& path,
                                    IPropertyChangeNotifier* notifier);
