// The program's visible texts, in UTF-8; FromUtf8 turns them into the system's Text.
#pragma once

namespace talvo::texts {

inline constexpr char kQuickTitle[] = "Talvo翻译（快捷翻译窗口）QQBrisvane";
inline constexpr char kMenuTitle[] = "菜单";
inline constexpr char kMenuSettings[] = "设置";
inline constexpr char kMenuTranslator[] = "翻译器";
inline constexpr char kMenuExit[] = "退出";
inline constexpr char kCheckBox[] = "选择框";
inline constexpr char kTrayTip[] = "翻译";
inline constexpr char kGoogleHeading[] = "谷歌翻译\r\n";
inline constexpr char kIcibaHeading[] = "\r\n\r\n有道翻译\r\n";

inline constexpr char kWelcome[] =
    "欢迎使用 Talvo翻译！\r\n\r\n"
    "在任何程序中选中文字，按 Ctrl+C 复制，复制的文字就会用谷歌翻译和有道翻译两个引擎翻译，"
    "结果显示在这里。\r\n\r\n"
    "右键单击通知区域（托盘）的图标可以打开菜单：“设置”选择弹出方式，“翻译器”手动输入文字翻译，"
    "“退出”结束程序。\r\n\r\n"
    "关闭本窗口只是把它隐藏，程序仍在托盘中运行；双击托盘图标可以再次打开本窗口。";

}  // namespace talvo::texts
