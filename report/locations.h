// The location texts of the error report, exactly as users read them in the
// box (the trailing blank included): one per guarded procedure, named after
// the procedure. Support knows a report by this text and its line number,
// so neither is ever reworded.
#pragma once

namespace zentrope::location {

inline constexpr const char* Form_Load = "in Quorvane2021/08/31.Form1.Form_Load ";
inline constexpr const char* PushButton1_Click = "in Quorvane2021/08/31.Form1.PushButton1_Click ";
inline constexpr const char* PushButton2_Click = "in Quorvane2021/08/31.Form1.PushButton2_Click ";
inline constexpr const char* PushButton3_Click = "in Quorvane2021/08/31.Form1.PushButton3_Click ";
inline constexpr const char* PushButton4_Click = "in Quorvane2021/08/31.Form1.PushButton4_Click ";
inline constexpr const char* PushButton5_Click = "in Quorvane2021/08/31.Form1.PushButton5_Click ";
inline constexpr const char* PushButton6_Click = "in Quorvane2021/08/31.Form1.PushButton6_Click ";
inline constexpr const char* PushButton7_Click = "in Quorvane2021/08/31.Form1.PushButton7_Click ";
inline constexpr const char* PrintPDFByAppAndFilename = "in Quorvane2021/08/31.Publisher1.PrintPDFByAppAndFilename ";
/// The folder scan carries a project word of its own.
inline constexpr const char* GetSubDirectories2016 = "in MordaleTitle2021/08/31.AddFolder.GetSubDirectories2016 ";

} // namespace zentrope::location
