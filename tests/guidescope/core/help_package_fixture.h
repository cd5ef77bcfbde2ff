#pragma once

// Small help packages written into a temporary folder for the tests.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class HelpPackageFixture : public ::testing::Test
{
protected:
    // Writes the text to the path below the temporary folder, making its
    // folders; returns the full path.
    QString Write(const QString& relative, const QByteArray& text)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }

    // A package with a German and an English book, the German pages in
    // "de", the English in "en", and context numbers for both.
    QString WriteTwoBooks(const QString& relative = QStringLiteral("two/Help.kvhlp"))
    {
        return Write(relative, R"(<?xml version="1.0" encoding="UTF-8"?>
<root>
  <book langid="1031" subfolder="de" title="Titel">
    <topics>
      <item file="Start" title="Anfang"/>
      <item file="Intro_Page" title="Einführung"/>
    </topics>
    <content><item file="Start"/><item file="Intro_Page"/></content>
  </book>
  <book langid="1033" subfolder="en" title="Title">
    <topics>
      <item file="Start" title="Start"/>
      <item file="Intro_Page" title="Introduction"/>
      <item file="OnlyEnglish" title="English only"/>
    </topics>
    <content><item file="Start"/></content>
  </book>
  <context>
    <item id="17" file="Intro_Page"/>
    <item id="18" file="OnlyEnglish"/>
  </context>
</root>)");
    }

    QTemporaryDir dir;
};
