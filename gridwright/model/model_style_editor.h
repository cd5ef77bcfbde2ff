#pragma once

// The editor a curve's style is edited with. The model library has no
// windows: the program implements this interface with its style dialogs, and
// each kind of curve calls the overload for itself (CModel::EditStyle).

class CModelAreas;
class CModelBars;
class CModelLine;
class CModelMarkers;
class CModelPins;
class CModelSteps;

class IModelStyleEditor
{
public:
    virtual ~IModelStyleEditor() = default;

    // Each returns true when the user confirmed and the model took the new
    // style, false when the model was left as it was.
    virtual bool Edit(CModelMarkers& model) = 0;
    virtual bool Edit(CModelLine& model) = 0;
    virtual bool Edit(CModelSteps& model) = 0;
    virtual bool Edit(CModelPins& model) = 0;
    virtual bool Edit(CModelBars& model) = 0;
    virtual bool Edit(CModelAreas& model) = 0;
};
