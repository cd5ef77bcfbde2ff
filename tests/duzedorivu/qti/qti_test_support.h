#pragma once

// Shared pieces of the QTI export tests: the IMS QTI ASI 1.2.1 document type
// checked by xmllint, evidence kept when it rejects a file, question
// databases written from a few lines of items, and an element-by-element
// comparison of two documents.

#include "framework/xml/xml_helpers.h"
#include "tests/model/formatter/qa/qa_format_fixture.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace QtiTest {

inline QString dtdPath()
{
    return TestSupport::dataPath(QStringLiteral("qti/ims_qtiasiv1p2p1.dtd"));
}

// xmllint's verdict on the file under the document type; empty when valid.
// A rejected file is copied with xmllint's output into the build's
// "qti-evidence" folder under the name given.
inline QString validate(const QString& file, const QString& evidenceName = QString())
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--dtdvalid"), dtdPath(), file});
    if (!lint.waitForFinished(300000))
        return QStringLiteral("xmllint did not finish: ") + lint.errorString();
    if (lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0)
        return {};
    const QString output = QString::fromUtf8(lint.readAllStandardError() + lint.readAllStandardOutput());
    QString verdict = QStringLiteral("xmllint exit %1: %2").arg(lint.exitCode()).arg(output.left(4000));
    if (!evidenceName.isEmpty()) {
        const QString folder = QStringLiteral(TESSALY_BINARY_DIR "/qti-evidence/");
        QDir().mkpath(folder);
        QFile::remove(folder + evidenceName + QStringLiteral(".xml"));
        QFile::copy(file, folder + evidenceName + QStringLiteral(".xml"));
        TestSupport::writeFile(folder + evidenceName + QStringLiteral(".xmllint.txt"), output.toUtf8());
        verdict += QStringLiteral("\n(kept in ") + folder + evidenceName + QStringLiteral(".*)");
    }
    return verdict;
}

// A database file with the two global feedback texts the export uses and the
// items given.
inline QByteArray databaseText(const QString& items)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<questestinterop version=\"200\">\n"
                           "  <global version=\"100\">\n"
                           "    <feedback ident=\"qafb300\" class=\"qafailed\">Sorry, but this is wrong.</feedback>\n"
                           "    <feedback ident=\"qafb500\" class=\"qapassed\">Correct!</feedback>\n"
                           "  </global>\n")
            + items + QStringLiteral("\n</questestinterop>\n"))
        .toUtf8();
}

inline XmlDocument loadDocument(const QString& path)
{
    XmlDocument document;
    EXPECT_TRUE(XmlLoadFile(document, path, false)) << path.toStdString();
    return document;
}

// The text of the node the query selects below the node; "<none>" when
// nothing matches.
inline QString textAt(const XmlNode& node, const QString& query)
{
    const XmlNode found = XmlSelectSingleNode(node, query);
    return found ? XmlGetText(found) : QStringLiteral("<none>");
}

inline int countAt(const XmlNode& node, const QString& query)
{
    return XmlGetLength(XmlSelectNodes(node, query));
}

// The first difference between two elements (names, attributes, texts and
// child elements in order; white space between elements is layout), as a
// path; empty when they are equal.
inline QString firstDifference(const XmlNode& expected, const XmlNode& actual, const QString& path = QString())
{
    const QString here = path + u'/' + XmlGetNodeName(expected);
    if (XmlGetNodeName(expected) != XmlGetNodeName(actual))
        return here + QStringLiteral(": element ") + XmlGetNodeName(actual);
    auto attributes = [](const XmlNode& element) {
        QMap<QString, QString> map;
        const XmlNamedNodeMap list = XmlGetAttributes(element);
        for (int32_t i = 0; i < list.length(); ++i)
            map.insert(XmlGetNodeName(list.item(i)), list.item(i).nodeValue().toString());
        return map;
    };
    const QMap<QString, QString> a = attributes(expected), b = attributes(actual);
    if (a != b) {
        QStringList ea, eb;
        for (auto it = a.begin(); it != a.end(); ++it)
            ea << it.key() + u'=' + it.value();
        for (auto it = b.begin(); it != b.end(); ++it)
            eb << it.key() + u'=' + it.value();
        return here + QStringLiteral(": attributes [%1], got [%2]").arg(ea.join(u' '), eb.join(u' '));
    }
    auto split = [](const XmlNode& element, QList<XmlNode>& children) {
        QString text;
        for (XmlNode c = XmlGetFirstChild(element); c; c = c.nextSibling()) {
            if (c.isElement())
                children.append(c);
            else if (c.nodeType() == XmlNodeType::Text || c.nodeType() == XmlNodeType::CDataSection)
                text += c.nodeValue().toString();
        }
        return text.trimmed().isEmpty() ? QString() : text;
    };
    QList<XmlNode> ec, ac;
    const QString et = split(expected, ec), at = split(actual, ac);
    if (et != at)
        return here + QStringLiteral(": text \"%1\", got \"%2\"").arg(et, at);
    for (qsizetype i = 0; i < std::min(ec.size(), ac.size()); ++i) {
        const QString difference = firstDifference(ec[i], ac[i], here + QStringLiteral("[%1]").arg(i));
        if (!difference.isEmpty())
            return difference;
    }
    if (ec.size() != ac.size())
        return here + QStringLiteral(": %1 child elements, got %2").arg(ec.size()).arg(ac.size());
    return {};
}

// A temporary folder with the target "QTI.xml", the question formatter
// loaded with the shipped "CourseQA.fmt" (its diagnostics and the messages
// for the person recorded) and a database written from a few items.
class Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        CFormatterGlobals::Instance().Reset();
        m_formatter = std::make_unique<CFormatterQA>();
        SetErrorReporter(&m_reports);
        SetUserMessageReporter(&m_messages);
        ASSERT_TRUE(m_formatter->LoadFormatFile(shippedTemplatesFolder())) << m_reports.texts.join(u'\n').toStdString();
        m_target = m_dir.filePath(QStringLiteral("QTI.xml"));
    }
    void TearDown() override
    {
        SetErrorReporter(nullptr);
        SetUserMessageReporter(nullptr);
        CFormatterGlobals::Instance().Reset();
    }

    void loadItems(const QString& items)
    {
        const QString path = m_dir.filePath(QStringLiteral("test.qadb"));
        ASSERT_TRUE(TestSupport::writeFile(path, databaseText(items)));
        ASSERT_TRUE(m_database.Load(path));
    }

    QByteArray readTarget() const
    {
        QFile file(m_target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    MessageRecorder m_reports;
    MessageRecorder m_messages; // what the person is told
    std::unique_ptr<CFormatterQA> m_formatter;
    CDatabaseQA m_database;
    QString m_target;
};

} // namespace QtiTest
