/*
 * Prepares the record a new-course wizard run works on: the constructor fills defaults,
 * LoadConfiguration reads the configuration and passes it to Initialize, which takes ownership of
 * the back end, reads and filters the course list and picks an unused course identifier from a
 * tick source.
 */
#include "editor/course/new_course_record.h"

#include "framework/core/system_utilities.h"
#include "platform/resources/resource_lookup.h"

#include <chrono>

namespace {

constexpr uint32_t kIdsDefaultCourseTitle = 725;

} // namespace

uint32_t CNewCourseRecord::SteadyTickCount()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Only the low 32 bits of the millisecond count are kept, so the value wraps about every 49.7
    // days.
    return uint32_t(uint64_t(ms.count()));
}

CNewCourseRecord::CNewCourseRecord()
{
    // The title comes from the string resources, with the built-in text when that string is
    // missing.
    m_projectInfo.m_title = Resources::ResourceLookup::current()
                                .string(kIdsDefaultCourseTitle)
                                .value_or(QStringLiteral("Tessaly course \"course name\""));
    m_projectInfo.m_toolset = -1;
}

CNewCourseRecord::~CNewCourseRecord()
{
    // The back end is closed before the unique_ptr destroys it.
    if (m_settings)
        m_settings->Close();
}

bool CNewCourseRecord::LoadConfiguration(const QString& path)
{
    const bool loaded = m_config.Load(path);
    const bool writable = loaded && m_config.IsWritable();
    std::unique_ptr<CTessalySettings> settings = loaded ? m_config.CreateSettings() : nullptr;
    return Initialize(loaded, writable, std::move(settings));
}

bool CNewCourseRecord::Initialize(bool configLoaded, bool writable, std::unique_ptr<CTessalySettings> settings,
                                  const TickSource& tick)
{
    m_configLoaded = configLoaded;
    m_configWritable = configLoaded && writable;
    m_settings = std::move(settings);
    m_courses.DeleteAll();
    // A writable configuration without a back end is the one failure, reported after the flags and
    // course list are already reset.
    if (m_configLoaded && m_configWritable && !m_settings)
        return false;
    // A back end that cannot list the courses is dropped, and the record goes on with no courses
    // and no back end.
    if (m_settings && !m_settings->GetGroupCourses(m_courses)) {
        m_settings->Close();
        m_settings.reset();
        m_courses.DeleteAll();
    }
    // Walking backwards keeps the indices of entries not yet checked valid while others are
    // removed.
    for (qsizetype i = m_courses.GetSize() - 1; i >= 0; --i) {
        if (!m_courses[i]->ManifestExists())
            m_courses.RemoveAtDelete(i);
    }
    // Computed after a failed course read may have dropped the back end, so such a failure also
    // turns registration off.
    m_register = CanRegister();
    m_courseId.clear();
    if (m_configWritable) {
        const QString language = FormatWithLanguageAbbrev(QStringLiteral("%s"));
        m_courseId = language;
        // The tick is read again on each round, so a clash ends only when the tick source returns
        // another value; a tick of 0x1a2b gives "<language>_00001A2B".
        do {
            m_courseId = language + QLatin1Char('_') + QStringLiteral("%1").arg(tick(), 8, 16, QLatin1Char('0')).toUpper();
        } while (IsCourseIdInUse(m_courseId));
    }
    return true;
}

bool CNewCourseRecord::IsCourseIdInUse(const QString& id) const
{
    return m_courses.FindByName(id) != nullptr;
}
