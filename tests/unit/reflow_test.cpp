// The reflow on snippets of real copies: each row once went wrong, or is the structure the
// reflow must never join.
#include "text/reflow.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(Reflow, RealCopies) {
  const struct {
    const char* what;
    const char* copied;
    const char* reflowed;
  } cases[] = {
      {"a justified man page paragraph with groff's hyphenation (U+2010)",
       "       List  information  about  the FILEs (the current directory by default).\n"
       "       Sort entries alphabetically if none of -cftuvSUX nor --sort  is  speci\u2010\n"
       "       fied.\n"
       "\n"
       "       Mandatory  arguments  to  long  options are mandatory for short options\n"
       "       too.\n",
       "       List information about the FILEs (the current directory by default). Sort "
       "entries alphabetically if none of -cftuvSUX nor --sort is specified.\n"
       "\n"
       "       Mandatory arguments to long options are mandatory for short options too.\n"},
      {"option tags: a tag alone, a tag with its text hanging below",
       "       -a, --all\n"
       "              do not ignore entries starting with .\n"
       "\n"
       "       -c     with -lt: sort by, and show, ctime (time of last modification of\n"
       "              file status information); with -l: show ctime and sort by  name;\n"
       "              otherwise: sort by ctime, newest first\n",
       "       -a, --all\n"
       "              do not ignore entries starting with .\n"
       "\n"
       "       -c with -lt: sort by, and show, ctime (time of last modification of file "
       "status information); with -l: show ctime and sort by name; otherwise: sort by ctime, "
       "newest first\n"},
      {"a hyphen written into the word stays, a ragged plain text joins by the next word",
       "A login shell is one whose first character of argument zero is a dash, or\n"
       "one started with the login option; pass it the arguments of the command-\n"
       "line after two dashes.\n",
       "A login shell is one whose first character of argument zero is a dash, or one started "
       "with the login option; pass it the arguments of the command-line after two dashes.\n"},
      {"a short line ends its paragraph; list items start anew, their own lines join",
       "Things to check before you send the report to the list of maintainers:\n"
       "- the version of the program and of the system it runs on, as the\n"
       "  about box shows it\n"
       "- the steps\n"
       "1. Open the file.\n"
       "2. Press the key.\n",
       "Things to check before you send the report to the list of maintainers:\n"
       "- the version of the program and of the system it runs on, as the about box shows it\n"
       "- the steps\n"
       "1. Open the file.\n"
       "2. Press the key.\n"},
      {"mail quoting joins within one depth and keeps its prefix once",
       "> I tried the program on the laptop at work and it did not pop up at\n"
       "> all when I pressed the keys.\n"
       ">> Which version of the program do you run, and on which desktop do\n"
       ">> you run it?\n"
       ">\n"
       "> Thanks.\n",
       "> I tried the program on the laptop at work and it did not pop up at all when I "
       "pressed the keys.\n"
       ">> Which version of the program do you run, and on which desktop do you run it?\n"
       ">\n"
       "> Thanks.\n"},
      {"an address broken at the line end joins with nothing",
       "The whole list of changes is at https://example.org/projects/talvo/\n"
       "releases/2026-12/changes.html for anyone who wants to read it in full.\n",
       "The whole list of changes is at https://example.org/projects/talvo/releases/2026-12/"
       "changes.html for anyone who wants to read it in full.\n"},
      {"a PDF viewer's copy: Chinese lines join with nothing",
       "\u6587\u672c\u4ece\u0050\u0044\u0046\u590d\u5236\u65f6\uff0c\u6bcf\u4e00\u884c\u7684"
       "\u672b\u5c3e\u90fd\u6709\u6362\u884c\u7b26\uff0c\u7ffb\u8bd1\u65f6\u4f1a\u628a\u53e5"
       "\u5b50\n"
       "\u5206\u6210\u51e0\u6bb5\u3002\n",
       "\u6587\u672c\u4ece\u0050\u0044\u0046\u590d\u5236\u65f6\uff0c\u6bcf\u4e00\u884c\u7684"
       "\u672b\u5c3e\u90fd\u6709\u6362\u884c\u7b26\uff0c\u7ffb\u8bd1\u65f6\u4f1a\u628a\u53e5"
       "\u5b50\u5206\u6210\u51e0\u6bb5\u3002\n"},
      {"a path that ends a phrase keeps the space after it (systemd.unit(5), ragged)",
       "       Along with a unit file foo.service, the directory foo.service.wants/\n"
       "       may exist. All unit files symlinked from such a directory are\n"
       "       implicitly added as dependencies of type Wants= to the unit. Similar\n"
       "       functionality exists for Requires= type dependencies as well, the\n"
       "       directory suffix is .requires/ in this case.\n",
       "       Along with a unit file foo.service, the directory foo.service.wants/ may exist. All "
       "unit files symlinked from such a directory are implicitly added as dependencies of type "
       "Wants= to the unit. Similar functionality exists for Requires= type dependencies as "
       "well, the directory suffix is .requires/ in this case.\n"},
      {"a PDF viewer's copy: a short term after a full line ending a sentence starts anew",
       "digit-argument (M-0, M-1, ..., M--)\n"
       "Add this digit to the argument already accumulating, or start a new argument. M-- starts "
       "a\n"
       "negative argument. The digits typed are taken as one number, and the number is given to "
       "the next\n"
       "command as its argument, as if it had been typed before the command was bound in the "
       "table.\n"
       "universal-argument\n"
       "This is another way to specify an argument. If this command is followed by one or more "
       "digits,\n"
       "optionally with a leading minus sign, those digits define the argument.\n",
       "digit-argument (M-0, M-1, ..., M--)\n"
       "Add this digit to the argument already accumulating, or start a new argument. M-- starts "
       "a negative argument. The digits typed are taken as one number, and the number is given "
       "to the next command as its argument, as if it had been typed before the command was "
       "bound in the table.\n"
       "universal-argument\n"
       "This is another way to specify an argument. If this command is followed by one or more "
       "digits, optionally with a leading minus sign, those digits define the argument.\n"},
      {"soft hyphens go, no-break spaces become spaces, Windows line ends stay",
       "The configuration of the program is kept in a file whose con\u00ad\r\n"
       "tents are read at\u00a0start.\r\n",
       "The configuration of the program is kept in a file whose contents are read at "
       "start.\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Reflow(c.copied), c.reflowed) << c.what;
}

TEST(Reflow, WhatIsNoWrappedProseStaysAsItIs) {
  const char* const kept[] = {
      // code and a table
      "Build it with the usual commands, which the following lines show in full:\n"
      "\n"
      "    cmake --preset linux &&\n"
      "    cmake --build --preset linux\n"
      "\n"
      "Name        Size   Kind\n"
      "talvo       1 MB   program\n"
      "talvo-cli   2 MB   program\n",
      // a drawn table whose cells are as wide as a full line (systemd.unit(5))
      "       "
      "\u250c\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u252c\u2500\u2500\u2500\u2500"
      "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
      "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2510\n"
      "       \u2502Path     \u2502 Description                         \u2502\n"
      "       \u2502/etc/sys \u2502 Persistent and transient configura \u2502\n"
      "       \u2502         \u2502 tion created using the dbus API    \u2502\n"
      "       \u2502/run/sys \u2502 Dynamic configuration for transient \u2502\n"
      "       \u2502         \u2502 units                               \u2502\n"
      "       +---------+-------------------------------------+\n"
      "       | /lib    | Units installed by the distribution |\n"
      "       |         | package manager                     |\n",
      // a short copy of short lines is no wrapped paragraph
      "Press <A> & go\nsecond line",
      // one line, and nothing
      "hello",
      "",
  };
  for (const char* text : kept) EXPECT_EQ(Reflow(text), text);
}

}  // namespace
}  // namespace talvo
