#pragma once

// The style dialogs of the six curve kinds as the editor a model's
// EditStyle calls: each dialog works on a copy of the style (the steps
// dialog on the model itself) and writes it back on OK only.

#include "gridwright/model/model_style_editor.h"

class CModel;
class QWidget;

class CModelStyleDialogs : public IModelStyleEditor
{
public:
    explicit CModelStyleDialogs(QWidget* parent) : m_parent(parent) {}

    bool Edit(CModelMarkers& model) override;
    bool Edit(CModelLine& model) override;
    bool Edit(CModelSteps& model) override;
    bool Edit(CModelPins& model) override;
    bool Edit(CModelBars& model) override;
    bool Edit(CModelAreas& model) override;

private:
    QWidget* m_parent;
};

// The style dialog of the model's kind; true when the user pressed OK.
bool EditModelStyle(CModel& model, QWidget* parent);
