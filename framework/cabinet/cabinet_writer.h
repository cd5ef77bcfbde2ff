#pragma once

// Packs folder trees into one cabinet file with MSZIP compression. Every
// file gets the same date and time (the writer's time stamp), its
// read-only, hidden, system and archive attributes, and its path relative
// to the root folder, with "\" between folders, as its name; names that are
// not plain ASCII are written as UTF-8 and marked so. A file that cannot be
// added fails the whole cabinet: nothing is written then.

#include <QString>

#include <cstdint>
#include <memory>

class IZipFileNotifier;

class CCabinet
{
public:
    virtual ~CCabinet() = 0;
    // Called with the name of the step that failed ("FCICreate",
    // "FCIAddFile", "FCIFlushCabinet", "FCIDestroy"); does nothing here.
    virtual void OnError(const QString& function);
};

class CCabinetWriter : public CCabinet
{
public:
    // The cabinet header's set identifier.
    static constexpr uint16_t kSetId = 12345;

    // What went wrong last: the failed step's error code and text.
    struct ErrorRecord
    {
        int32_t erfOper = 0; // 0: no error
        bool fError = false;
        QString message;
    };

    CCabinetWriter();
    ~CCabinetWriter() override;
    CCabinetWriter(const CCabinetWriter&) = delete;
    CCabinetWriter& operator=(const CCabinetWriter&) = delete;

    // Set before Create: the folder filter (not owned, may be null) and the
    // time stamp (seconds since 1970) every file gets, in local time.
    void SetNotifier(IZipFileNotifier* notifier) { m_notifier = notifier; }
    void SetTimeStamp(int64_t secondsSince1970) { m_timeStamp = secondsSince1970; }

    // Opens a new cabinet that Close writes to the path. False when one is
    // open already or the folder cannot take it.
    bool Create(const QString& cabinetPath);
    // Adds the files of folder that match the pattern ("*.*" for all, case
    // ignored), named relative to root; with recurse, the matching
    // sub-folders the notifier accepts, too. False when no cabinet is open
    // or a file could not be added (the cabinet then fails as a whole).
    bool AddFolder(const QString& root, const QString& folder, const QString& pattern, bool recurse);
    // Writes the cabinet (atomically: a failure leaves no partial file) and
    // closes it. False when none is open, an add failed or writing failed.
    bool Close();

    bool IsOpen() const;
    const ErrorRecord& Error() const { return m_error; }
    const QString& CabinetPath() const { return m_path; }

protected:
    // Numbering of the cabinet: cabinet 1, disk 0, set identifier 12345.
    virtual void InitCabinetInfo();
    // Called for every file as it is placed into the cabinet; 0 goes on.
    virtual int OnFilePlaced(const QString& name, int64_t size);

private:
    struct Private;
    bool AddFile(const QString& path, const QString& name);
    void Fail(const QString& function, int32_t code, const QString& message);

    std::unique_ptr<Private> d;
    IZipFileNotifier* m_notifier = nullptr;
    int64_t m_timeStamp = 0;
    QString m_path;
    int32_t m_cabinetNumber = 0;
    int32_t m_diskNumber = 0;
    uint16_t m_setId = 0;
    ErrorRecord m_error;
};
