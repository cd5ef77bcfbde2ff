#pragma once

// The picture formats a chart can be exported in: a metafile measured in
// millimetres and a bitmap measured in pixels, each with the name of the
// file last exported to. The chart's two formats fix their filter strings.

#include <QString>

#include <cstdint>

class CArchive;

class CExportFormat
{
public:
    CExportFormat(uint32_t filterId, int32_t width, int32_t height) :
        m_nFilterId(filterId), m_nWidth(width), m_nHeight(height)
    {
    }
    virtual ~CExportFormat();

    virtual void Serialize(CArchive& ar);
    // The size dialog that edits width and height (0: the format has none)
    // and the largest value it allows.
    virtual uint32_t GetSettingsDialogId() const { return 0; }
    virtual int32_t GetSettingsMaximum() const { return 0; }

    // A filter string is display name, "|", pattern, "|" ("Chart as
    // Picture|*.emf|"). The name is the text before the first "|"; the
    // default extension runs from the third character after it to the next
    // "|" ("emf").
    static QString DisplayNameOf(const QString& filter);
    static QString DefaultExtensionOf(const QString& filter);

    int32_t m_bHasSettings = 1;
    uint32_t m_nFilterId = 0;
    QString m_strFileName;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;

protected:
    // The record's own part: version 1 and the file name.
    void SerializeBase(CArchive& ar);
    // Version 2: width and height, then the base record.
    void SerializePicture(CArchive& ar);
};

// A metafile picture: width and height in millimetres, 150 x 150.
class CExportFormatWmf : public CExportFormat
{
public:
    explicit CExportFormatWmf(uint32_t filterId = 0) : CExportFormat(filterId, 150, 150) {}
    void Serialize(CArchive& ar) override { SerializePicture(ar); }
    uint32_t GetSettingsDialogId() const override { return 3017; }
    int32_t GetSettingsMaximum() const override { return 320; }
};

// A bitmap: width and height in pixels, 400 x 350.
class CExportFormatBmp : public CExportFormat
{
public:
    explicit CExportFormatBmp(uint32_t filterId = 0) : CExportFormat(filterId, 400, 350) {}
    void Serialize(CArchive& ar) override { SerializePicture(ar); }
    uint32_t GetSettingsDialogId() const override { return 3018; }
    int32_t GetSettingsMaximum() const override { return 1000; }
};

// "Chart as Picture|*.emf|"
class CExportChartWmf : public CExportFormatWmf
{
public:
    static constexpr uint32_t kFilterId = 1211;
    CExportChartWmf() : CExportFormatWmf(kFilterId) {}
};

// "Chart as Bitmap|*.bmp|"
class CExportChartBmp : public CExportFormatBmp
{
public:
    static constexpr uint32_t kFilterId = 1212;
    CExportChartBmp() : CExportFormatBmp(kFilterId) {}
};
