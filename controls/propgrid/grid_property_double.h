#pragma once

// A floating-point row with an allowed range. What a person types and reads
// uses the interface number locale; the range read from a description is
// locale-free.

#include "controls/propgrid/grid_property.h"

class CGridPropertyDouble : public CGridProperty
{
public:
    CGridPropertyDouble();
    CGridPropertyDouble(const QString& name, double value, const QString& description = {}, uint32_t data = 0);
    const char* GetRuntimeClass() const override { return "CGridPropertyDouble"; }
    QString FormatProperty() override;
    bool OnUpdateValue() override;
    bool TextToVar(const QString& text) override;
    void LoadFromXml(const XmlNode& item) override;

    void SetRange(double minimum, double maximum) { m_dMin = minimum; m_dMax = maximum; }
    double GetMin() const { return m_dMin; }
    double GetMax() const { return m_dMax; }
    // The message id and its text for a typed text; 0 when it is a number in
    // range (then value holds it).
    unsigned CheckText(const QString& text, double& value, QString& message) const;

private:
    double m_dMin;
    double m_dMax;
};
