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
    "在任何程序中按 Ctrl+C 复制文字，这里就会显示谷歌翻译和有道翻译的结果。\r\n\r\n"
    "托盘图标的菜单里有“设置”（选择弹出方式）、“翻译器”（手动翻译）和“退出”。\r\n\r\n"
    "关闭本窗口后程序仍在托盘中运行，双击托盘图标可以再次打开它。";

}  // namespace talvo::texts
