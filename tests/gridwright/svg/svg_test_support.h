#pragma once

// What the SVG tests share: custom resources served from a bundle's source
// XML (names compared as the bundles compare them), documents checked by
// libxml2, and the real peers: xmllint against the SVG 1.1 DTD and
// rsvg-convert.

#include "framework/xml/xml_dom.h"
#include "platform/resources/resource_xml_reader.h"
#include "tests/framework/xml/fake_resources.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace SvgTest {

// Strings and custom resources of one language of a bundle source
// ("resources/classwarden/ENU.xml"), found by name as the bundles find them.
class SourceResources final : public FakeResources
{
public:
    explicit SourceResources(const QString& sourceXml)
    {
        const auto read = Resources::ResourceXmlReader().read(sourceXml, m_resources);
        EXPECT_TRUE(read.ok) << qPrintable(read.describe(sourceXml));
        m_base = QFileInfo(sourceXml).absolutePath();
        strings = m_resources.strings;
    }
    using Resources::ResourceLookup::custom;
    std::optional<QByteArray> custom(const QString& name, const QString& type) const override
    {
        const auto it = m_resources.customFiles.constFind(Resources::CustomKey::make(type, name));
        if (it == m_resources.customFiles.constEnd())
            return std::nullopt;
        QFile file(m_base + u'/' + *it);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

private:
    Resources::LanguageResources m_resources;
    QString m_base;
};

inline QString SourcePath(const char* relative)
{
    return QStringLiteral(TESSALY_TEST_DATA_DIR "/../../") + QString::fromUtf8(relative);
}

// The document parsed by libxml2 with its default limits.
inline XmlDocument Parse(const QString& xml)
{
    XmlDocument doc = XmlDocument::create();
    bool parsed = false;
    doc.loadXML(xml, &parsed);
    EXPECT_TRUE(parsed) << qPrintable(doc.parseError().reason);
    return parsed ? doc : XmlDocument();
}

inline QString WriteUtf8(const QTemporaryDir& dir, const QString& name, const QString& xml)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        QString text = xml;
        // The file is UTF-8; a declaration that names UTF-16 would be wrong there.
        text.replace(QStringLiteral("encoding=\"utf-16\""), QStringLiteral("encoding=\"UTF-8\""));
        file.write(text.toUtf8());
    }
    return path;
}

struct Run
{
    int exitCode = -1;
    QByteArray output;
};

inline Run RunPeer(const QString& program, const QStringList& args)
{
    Run run;
    const QString path = QStandardPaths::findExecutable(program);
    EXPECT_FALSE(path.isEmpty()) << qPrintable(program) << " is missing (scripts/install-deps.sh)";
    if (path.isEmpty())
        return run;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, args);
    process.waitForFinished(120000);
    run.output = process.readAll();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

inline const QString kSvgDtd =
    QStringLiteral("/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-SVG11-20110816/svg11.dtd");

// Valid against the SVG 1.1 DTD, read from the local package and never fetched.
inline void ExpectValidSvg(const QString& xml, const QString& what)
{
    QTemporaryDir dir;
    const QString path = WriteUtf8(dir, QStringLiteral("check.svg"), xml);
    EXPECT_TRUE(QFileInfo::exists(kSvgDtd)) << "w3c-sgml-lib is missing";
    const Run run = RunPeer(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                                         QStringLiteral("--dtdvalid"), kSvgDtd, path});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(what) << "\n" << run.output.constData() << "\n" << qPrintable(xml);
}

inline void ExpectWellFormed(const QString& xml, const QString& what)
{
    QTemporaryDir dir;
    const QString path = WriteUtf8(dir, QStringLiteral("check.svg"), xml);
    const Run run = RunPeer(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), path});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(what) << "\n" << run.output.constData();
}

// The SVG rendered by rsvg-convert; a null image when it failed.
inline QImage Render(const QString& xml, const QString& pngPath = QString())
{
    QTemporaryDir dir;
    const QString svg = WriteUtf8(dir, QStringLiteral("render.svg"), xml);
    const QString png = pngPath.isEmpty() ? dir.filePath(QStringLiteral("render.png")) : pngPath;
    const Run run = RunPeer(QStringLiteral("rsvg-convert"),
                            {QStringLiteral("--background-color=white"), svg, QStringLiteral("-o"), png});
    EXPECT_EQ(run.exitCode, 0) << run.output.constData();
    return QImage(png);
}

} // namespace SvgTest
