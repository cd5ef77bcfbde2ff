<?xml version="1.0"?>
<!-- Shows any XML document as indented, coloured markup: element names blue,
     attribute names navy with their values in black, text red, elements
     without content as grey lines. The document element has no line of its
     own; processing instructions and comments are left out. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>
  <xsl:strip-space elements="*"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <style type="text/css">
          body { margin: 6px; background: white; }
          .doc { font-family: Courier, "Courier New", monospace; font-size: 10pt; white-space: pre-wrap; }
          .e { margin-left: 1em; }
        </style>
      </head>
      <body>
        <div class="doc"><xsl:apply-templates select="*"/></div>
      </body>
    </html>
  </xsl:template>

  <!-- The document element: its content only. -->
  <xsl:template match="/*" priority="2">
    <xsl:apply-templates select="node()"/>
  </xsl:template>

  <!-- An element with content: start tag, content, end tag. -->
  <xsl:template match="*[node()]">
    <div class="e">
      <span style="color:blue">&lt;</span><span style="color:blue"><xsl:value-of select="name()"/></span>
      <xsl:apply-templates select="@*"/>
      <span style="color:blue">&gt;</span>
      <xsl:apply-templates select="node()"/>
      <span style="color:blue">&lt;/</span><span style="color:blue"><xsl:value-of select="name()"/></span><span style="color:blue">&gt;</span>
    </div>
  </xsl:template>

  <!-- An element without content: one grey empty-element tag. -->
  <xsl:template match="*">
    <div class="e" style="color:gray">&lt;<xsl:value-of select="name()"/><xsl:apply-templates select="@*"/>/&gt;</div>
  </xsl:template>

  <xsl:template match="@*">
    <xsl:text> </xsl:text><span style="color:navy"><xsl:value-of select="name()"/></span><span style="color:black">="<xsl:value-of select="."/>"</span>
  </xsl:template>

  <xsl:template match="text()">
    <span style="color:red"><xsl:value-of select="."/></span>
  </xsl:template>

  <xsl:template match="processing-instruction()|comment()"/>
</xsl:stylesheet>
