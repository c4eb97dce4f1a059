#pragma once
// Lets the main frame open cumulative report files ("ARF") into report views, and gives the
// history and real-time views their cumulative totals command.
class CMainFrame;

void RegisterReportViews(CMainFrame& frame);
