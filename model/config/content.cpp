/*
 * Reads and writes one course or exam entry of the configuration document and derives its file
 * paths from the stored location. GetLocation expands the location, GetManifestPath builds on it,
 * and the database, report and page-count lookups build on the manifest's folder. Each of these
 * lookups fills a field of the entry the first time and answers from that field afterwards. A new
 * course is saved in name order among the courses, while an exam is appended.
 */
#include "model/config/content.h"

#include "framework/core/file_finder.h"
#include "framework/core/file_path.h"
#include "framework/core/path_containment.h"
#include "framework/xml/xml_helpers.h"
#include "model/config/config_path.h"
#include "model/course/manifest.h"
#include "model/questions/database_qa.h"

#include <QProcessEnvironment>

namespace {

const QString kCourses = QStringLiteral("/Config/Courses");
const QString kCourse = QStringLiteral("/Config/Courses/Course");
const QString kTest = QStringLiteral("/Config/Tests/Test");
const QString kName = QStringLiteral("Name");

} // namespace

CContent::CContent() = default;
CContent::~CContent() = default;

// The name and the caches are not copied, so Clone can give the copy its own name and empty
// caches.
void CContent::copyDefinitionTo(CContent& other) const
{
    other.m_strTitle = m_strTitle;
    other.m_strGroup = m_strGroup;
    other.m_strLocation = m_strLocation;
    other.m_nToolset = m_nToolset;
}

bool CContent::ReadXml(const XmlElement& element)
{
    if (element.isNull())
        return false;
    m_strName = XmlGetElementAttribute(element, kName);
    m_strTitle = XmlGetElementAttribute(element, QStringLiteral("Title"));
    m_strGroup = XmlGetElementAttribute(element, QStringLiteral("Group"));
    m_strLocation = XmlGetElementAttribute(element, QStringLiteral("Location"));
    // -1 stands for "no toolset" when the attribute is absent; it is also the default of
    // m_nToolset.
    m_nToolset = XmlGetElementAttributeInt(element, QStringLiteral("Toolset"), -1);
    return true;
}

bool CContent::LoadByName(const XmlDocument& document, const QString& name)
{
    // SelectNode is virtual, so a CCourse searches the course elements and a CExam searches the
    // test elements.
    return ReadXml(SelectNode(document, name));
}

QString CContent::GetLocation() const
{
    QString location = m_strLocation;
    // This is expanded before the environment loop, so an environment variable named CONFIG cannot
    // take this placeholder.
    if (location.contains(u"%CONFIG%")) {
        const QString folder = CFilePath(GetTessalyConfigPath()).GetFolder(false);
        location.replace(QStringLiteral("%CONFIG%"), folder);
    }
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Every variable is tried, and matching is case-sensitive. For example, with DATA set to
    // "C:\Data", "%DATA%\Intro\" becomes "C:/Data/Intro/" after the separator step below.
    for (const QString& name : environment.keys()) {
        // An empty name would turn the pattern into "%%" and replace every such pair, so empty
        // names are skipped.
        if (!name.isEmpty())
            location.replace(u'%' + name + u'%', environment.value(name));
    }
    // This runs after substitution, so backslashes that arrive inside inserted values are
    // converted as well.
    location.replace(u'\\', u'/');
    return location;
}

QString CContent::GetManifestPath() const
{
    QString path = GetLocation();
    // Because GetLocation has already turned "\" into "/", a location that ends in a backslash
    // also gets the manifest name.
    if (path.endsWith(u'/'))
        path += QStringLiteral("imsmanifest.xml");
    return path;
}

bool CContent::ManifestExists()
{
    if (!m_bManifestTested) {
        m_bManifestExists = CFilePath(GetManifestPath()).Exists();
        m_bManifestTested = true;
    }
    return m_bManifestExists;
}

namespace {

// The folder of the manifest as it lies on disk (its name matched ignoring case).
QString manifestFolder(const CContent& content)
{
    // Without a location there is no folder to search, and the finder is given an empty folder.
    const QString manifest = content.GetManifestPath();
    if (manifest.isEmpty())
        return {};
    return CFilePath(ResolvePathIgnoringCase(manifest)).GetFolder(false);
}

} // namespace

QString CContent::GetDatabasePath()
{
    // The separate flag keeps an empty result as well, so a course without a database is searched
    // only once.
    if (!m_bDatabasePathLooked) {
        m_strDatabasePath = CFileFinder::FindFirst(manifestFolder(*this), QStringLiteral("*.qadb"));
        m_bDatabasePathLooked = true;
    }
    return m_strDatabasePath;
}

QString CContent::GetReportPath()
{
    // An empty string doubles as "not found", so a missing report is searched for again on each
    // call.
    if (m_strReportPath.isEmpty())
        m_strReportPath = CFileFinder::FindFirst(manifestFolder(*this), QStringLiteral("Report.html"));
    return m_strReportPath;
}

int32_t CContent::GetPageCount()
{
    // -1 means "not counted yet". It is set to 0 before loading, so a missing manifest or a failed
    // load also stays cached as 0.
    if (m_nPageCount >= 0)
        return m_nPageCount;
    m_nPageCount = 0;
    const QString manifestPath = GetManifestPath();
    if (manifestPath.isEmpty())
        return m_nPageCount;
    try {
        CManifest manifest;
        if (manifest.Load(ResolvePathIgnoringCase(manifestPath))) {
            const XmlElement organization = manifest.GetOrganization(-1);
            // ".//item" counts the items at every depth below the organization, not only its
            // direct children.
            if (!organization.isNull())
                m_nPageCount = XmlGetLength(XmlSelectNodes(organization, QStringLiteral(".//item")));
        }
    } catch (const CComException&) {
        // A manifest that cannot be parsed counts as having no pages.
        m_nPageCount = 0;
    }
    return m_nPageCount;
}

bool CContent::LoadMaxScores()
{
    // Both results are cleared first, so a failure leaves an empty map and a sum of 0.
    m_mapMaxScore.clear();
    m_nScoreSum = 0;
    const QString path = GetDatabasePath();
    if (path.isEmpty())
        return false;
    CDatabaseQA database;
    if (!database.Load(path))
        return false;
    // CollectMaxScores fills the map and returns the sum that is stored here.
    m_nScoreSum = database.CollectMaxScores(m_mapMaxScore);
    return true;
}

// ---------------------------------------------------------------- CCourse

CCourse::~CCourse() = default;

std::unique_ptr<CContent> CCourse::Clone(const QString& newName) const
{
    auto clone = std::make_unique<CCourse>();
    clone->m_strName = newName;
    copyDefinitionTo(*clone);
    return clone;
}

XmlElement CCourse::SelectNode(const XmlDocument& document, const QString& name) const
{
    return XmlSelectByAttribute(document, kCourse, kName, name);
}

bool CCourse::SaveXml(const XmlDocument& document) const
{
    // New courses go under the first "Courses" element; when there is none, one is appended under
    // "/Config".
    XmlNode parent = XmlSelectSingleNode(document, kCourses);
    if (parent.isNull()) {
        const XmlNode root = XmlSelectSingleNode(document, QStringLiteral("/Config"));
        if (root.isNull())
            ThrowComException(XmlHr::Pointer);
        parent = XmlAppendChild(root, XmlCreateElement(document, QStringLiteral("Courses")));
    }
    XmlElement element = SelectNode(document, m_strName);
    const bool isNew = element.isNull();
    if (isNew)
        element = XmlCreateNode(document, int32_t(XmlNodeType::Element), QStringLiteral("Course"), QString());
    WriteAttributes(element);
    // An existing element keeps its place in the document; only new elements are positioned.
    if (!isNew)
        return true;

    // Only courses under the chosen parent are compared. For example, inserting "Beta" among
    // "Alpha" and "Gamma" puts it before "Gamma"; inserting "Zeta" finds nothing, so `before`
    // stays null and the element is appended.
    const XmlNodeList courses = XmlSelectNodes(document, kCourse);
    XmlNode before;
    for (int32_t i = 0; i < XmlGetLength(courses); ++i) {
        const XmlNode course = XmlGetItem(courses, i);
        if (XmlGetParentNode(course) == parent && XmlGetAttribute(course, kName) > m_strName) {
            before = course;
            break;
        }
    }
    XmlInsertBefore(parent, element, before);
    return true;
}

void CCourse::WriteAttributes(const XmlElement& element) const
{
    XmlSetElementAttribute(element, kName, m_strName);
    XmlSetElementAttribute(element, QStringLiteral("Title"), m_strTitle);
    XmlSetElementAttribute(element, QStringLiteral("Group"), m_strGroup);
    XmlSetElementAttribute(element, QStringLiteral("Location"), m_strLocation);
    XmlSetElementAttributeInt(element, QStringLiteral("Toolset"), m_nToolset);
}

// ---------------------------------------------------------------- CExam

std::unique_ptr<CContent> CExam::Clone(const QString& newName) const
{
    auto clone = std::make_unique<CExam>();
    clone->m_strName = newName;
    copyDefinitionTo(*clone);
    return clone;
}

XmlElement CExam::SelectNode(const XmlDocument& document, const QString& name) const
{
    return XmlSelectByAttribute(document, kTest, kName, name);
}

bool CExam::SaveXml(const XmlDocument& document) const
{
    // The element is always new; no existing "Test" of that name is looked up.
    const XmlElement element = XmlCreateElement(document, QStringLiteral("Test"));
    XmlSetElementAttribute(element, kName, m_strName);
    XmlSetElementAttribute(element, QStringLiteral("Group"), m_strGroup);
    XmlSetElementAttribute(element, QStringLiteral("Title"), m_strTitle);
    XmlSetElementAttribute(element, QStringLiteral("Location"), m_strLocation);
    XmlSetElementAttributeVariant(element, QStringLiteral("Toolset"), QVariant(m_nToolset));
    XmlNode tests = XmlSelectSingleNode(document, QStringLiteral("/Config/Tests"));
    if (tests.isNull()) {
        const XmlNode root = XmlSelectSingleNode(document, QStringLiteral("/Config"));
        if (root.isNull())
            ThrowComException(XmlHr::Pointer);
        tests = XmlAppendChild(root, XmlCreateElement(document, QStringLiteral("Tests")));
    }
    XmlAppendChild(tests, element);
    return true;
}
