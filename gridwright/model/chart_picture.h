#pragma once

// The chart's page margins, kept in centimetres, as the page setup dialog
// shows them: whole hundredths of millimetres, truncated; and back, keeping
// fractions.

class CChartPicture
{
public:
    static double MarginToMillimetres(double centimetres);
    static double MarginFromMillimetres(double millimetres);
};
