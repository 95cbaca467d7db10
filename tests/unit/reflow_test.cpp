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
      {"a PDF viewer's copy: a line that starts with an option after full prose runs on into it",
       "--no-triggers\n"
       "Do not run any triggers in this run (since dpkg 1.14.17), but activations will still "
       "be recorded. If used\n"
       "with --configure package or --triggers-only package then the named package postinst "
       "will still be\n"
       "run even if only a triggers run is needed. Use of this option may leave packages in "
       "the improper\n"
       "triggers-awaited and triggers-pending states. This can be fixed later by running: "
       "dpkg --configure\n"
       "--pending.\n"
       "--triggers\n"
       "Cancels a previous --no-triggers (since dpkg 1.14.17).\n",
       "--no-triggers\n"
       "Do not run any triggers in this run (since dpkg 1.14.17), but activations will still "
       "be recorded. If used with --configure package or --triggers-only package then the "
       "named package postinst will still be run even if only a triggers run is needed. Use "
       "of this option may leave packages in the improper triggers-awaited and "
       "triggers-pending states. This can be fixed later by running: dpkg --configure "
       "--pending.\n"
       "--triggers\n"
       "Cancels a previous --no-triggers (since dpkg 1.14.17).\n"},
      {"a PDF viewer's copy: after a full stop a line in lower case starts a paragraph (a term)",
       "Directly add a subkey to the key identified by the fingerprint fpr. Without the "
       "optional arguments\n"
       "an encryption subkey is added. If any of the arguments are given a more specific "
       "subkey is added.\n"
       "algo may be any of the supported algorithms or curve names given in the format as "
       "used by key\n",
       "Directly add a subkey to the key identified by the fingerprint fpr. Without the "
       "optional arguments an encryption subkey is added. If any of the arguments are given "
       "a more specific subkey is added.\n"
       "algo may be any of the supported algorithms or curve names given in the format as "
       "used by key\n"},
      {"a PDF viewer's copy: an abbreviation's full stop before lower case runs on",
       "Erase the existing information about what packages are available.\n"
       "--get-selections [package-name-pattern...]\n"
       "Get list of package selections, and write it to stdout. Without a pattern, "
       "non-installed packages (i.e.\n"
       "those which have been previously purged) will not be shown.\n"
       "--set-selections\n",
       "Erase the existing information about what packages are available.\n"
       "--get-selections [package-name-pattern...]\n"
       "Get list of package selections, and write it to stdout. Without a pattern, "
       "non-installed packages (i.e. those which have been previously purged) will not be "
       "shown.\n"
       "--set-selections\n"},
      {"a PDF viewer's copy: a synopsis ending in a bracket is not run on into its capitalised "
       "text",
       "Moves the focused container to the specified mark.\n"
       "move [--no-auto-back-and-forth] [container|window] [to] workspace [number] <name>\n"
       "Moves the focused container to the specified workspace. The string number is "
       "optional and is used to\n"
       "match a workspace with the same number, even if it has a different name.\n"
       "move [container|window] [to] workspace prev|next|current\n"
       "Moves the focused container to the previous, next or current workspace on this "
       "output, or if no\n",
       "Moves the focused container to the specified mark.\n"
       "move [--no-auto-back-and-forth] [container|window] [to] workspace [number] <name>\n"
       "Moves the focused container to the specified workspace. The string number is "
       "optional and is used to match a workspace with the same number, even if it has a "
       "different name.\n"
       "move [container|window] [to] workspace prev|next|current\n"
       "Moves the focused container to the previous, next or current workspace on this "
       "output, or if no\n"},
      {"a PDF viewer's copy: a line of capitals is a tag",
       "background which do not want to cause lock contention with other operations on the "
       "repository.\n"
       "Defaults to 1.\n"
       "GIT_REDIRECT_STDIN, GIT_REDIRECT_STDOUT, GIT_REDIRECT_STDERR\n"
       "Windows-only: allow redirecting the standard input/output/error handles to paths "
       "specified by the\n"
       "environment variables. This is particularly useful in multi-threaded applications "
       "where the canonical\n"
       "way to pass standard handles via CreateProcess() is not an option because it would "
       "require the\n"
       "handles to be marked inheritable (and consequently every spawned process would "
       "inherit them,\n",
       "background which do not want to cause lock contention with other operations on the "
       "repository.\n"
       "Defaults to 1.\n"
       "GIT_REDIRECT_STDIN, GIT_REDIRECT_STDOUT, GIT_REDIRECT_STDERR\n"
       "Windows-only: allow redirecting the standard input/output/error handles to paths "
       "specified by the environment variables. This is particularly useful in "
       "multi-threaded applications where the canonical way to pass standard handles via "
       "CreateProcess() is not an option because it would require the handles to be marked "
       "inheritable (and consequently every spawned process would inherit them,\n"},
      {"a PDF viewer's copy: after a sentence end a line starting with a sign starts anew",
       "an NLST command to be sent to the server instead of LIST.\n"
       "Note: Some FTP servers list only files in their response to NLST; they do not "
       "include sub-directories and symbolic links.\n"
       "(POP3) When retrieving a specific email from POP3, this switch forces a LIST command "
       "to be\n"
       "performed instead of RETR. This is particularly useful if the user wants to see if a "
       "specific message-id exists on the server and what size it is.\n",
       "an NLST command to be sent to the server instead of LIST.\n"
       "Note: Some FTP servers list only files in their response to NLST; they do not "
       "include sub-directories and symbolic links.\n"
       "(POP3) When retrieving a specific email from POP3, this switch forces a LIST command "
       "to be performed instead of RETR. This is particularly useful if the user wants to "
       "see if a specific message-id exists on the server and what size it is.\n"},
      {"a PDF viewer's copy: a tag merged with its text on a full line runs on into an option "
       "ending the sentence",
       "-depth Process each directory\u2019s contents before the directory itself. The -delete "
       "action also implies\n"
       "-depth.\n"
       "-files0-from file\n"
       "Read the starting points from file instead of getting them on the command line. In "
       "contrast to the\n",
       "-depth Process each directory\u2019s contents before the directory itself. The -delete "
       "action also implies -depth.\n"
       "-files0-from file\n"
       "Read the starting points from file instead of getting them on the command line. In "
       "contrast to the\n"},
      {"a short PDF copy: a line the viewer merged from two does not set the margin",
       "GPG(1)\n"
       "--no-show-notation\n"
       "Show signature notations in the --list-signatures or --check-signatures listings as "
       "well as when\n"
       "verifying a signature with a notation in it. These options are deprecated. Use "
       "--list-options\n"
       "[no-]show-notation and/or --verify-options [no-]show-notation instead.\n"
       "--show-policy-url\n"
       "--no-show-policy-url\n"
       "Show policy URLs in the --list-signatures or --check-signatures listings as well as "
       "when verifying a signature with a policy URL in it. These options are deprecated. "
       "Use --list-options\n"
       "[no-]show-policy-url and/or --verify-options [no-]show-policy-url instead.\n"
       "EXAMPLES\n",
       "GPG(1)\n"
       "--no-show-notation\n"
       "Show signature notations in the --list-signatures or --check-signatures listings as "
       "well as when verifying a signature with a notation in it. These options are "
       "deprecated. Use --list-options [no-]show-notation and/or --verify-options "
       "[no-]show-notation instead.\n"
       "--show-policy-url\n"
       "--no-show-policy-url\n"
       "Show policy URLs in the --list-signatures or --check-signatures listings as well as "
       "when verifying a signature with a policy URL in it. These options are deprecated. "
       "Use --list-options [no-]show-policy-url and/or --verify-options [no-]show-policy-url "
       "instead.\n"
       "EXAMPLES\n"},
      {"plain text that sets two spaces after a sentence: a sentence end with room for one space "
       "only was full; the two spaces after a sentence stay",
       ">> ARGUMENTS\n"
       ">>        If arguments remain after option processing, and neither the -c\n"
       ">>        nor the -s option has been supplied, the first argument is assumed\n"
       ">>        to be the name of a file containing shell commands.  If bash is\n"
       ">>        invoked in this fashion, $0 is set to the name of the file, and\n"
       ">>        the positional parameters are set to the remaining arguments.\n"
       ">>        Bash reads and executes commands from this file, then exits.\n"
       ">>        Bash's exit status is the exit status of the last command executed\n"
       ">>        in the script.  If no commands are executed, the exit status is 0.\n"
       ">>        An attempt is first made to open the file in the current\n"
       ">>        directory, and, if no file is found, then the shell searches the\n"
       ">>        directories in PATH for the script.\n"
       ">>\n"
       ">> INVOCATION\n",
       ">> ARGUMENTS\n"
       ">>        If arguments remain after option processing, and neither the -c nor the -s "
       "option has been supplied, the first argument is assumed to be the name of a file "
       "containing shell commands.  If bash is invoked in this fashion, $0 is set to the name "
       "of the file, and the positional parameters are set to the remaining arguments. Bash "
       "reads and executes commands from this file, then exits. Bash's exit status is the "
       "exit status of the last command executed in the script.  If no commands are executed, "
       "the exit status is 0. An attempt is first made to open the file in the current "
       "directory, and, if no file is found, then the shell searches the directories in PATH "
       "for the script.\n"
       ">>\n"
       ">> INVOCATION\n"},
      {"a hand-wrapped Markdown list (man-db's README): each item's lines join into it, the "
       "line between them stays",
       "* **Run** `mandb` (this step is equivalent to running straycats and\n"
       "  makewhatis too).\n"
       "\n"
       "The following steps are optional / dependent on local conventions.\n"
       "\n"
       "* **Acknowledge** any warnings emitted by mandb. Bogus manual pages\n"
       "  are not included in the database and may be a waste of space.\n"
       "  Those pages without correctly formatted \"whatis\" lines are\n"
       "  included, but will have a whatis entry of \"(unknown)\"\n",
       "* **Run** `mandb` (this step is equivalent to running straycats and makewhatis too).\n"
       "\n"
       "The following steps are optional / dependent on local conventions.\n"
       "\n"
       "* **Acknowledge** any warnings emitted by mandb. Bogus manual pages are not included in "
       "the database and may be a waste of space. Those pages without correctly formatted "
       "\"whatis\" lines are included, but will have a whatis entry of \"(unknown)\"\n"},
      {"a list item's text hanging below its first word joins into it wherever its lines end, "
       "also where the trailers' padding looks justified (fpc's changelog); a link alone below "
       "an item's title stays (git(1)'s notes)",
       "fpc (3.2.2+dfsg-20) unstable; urgency=medium\n"
       "\n"
       "  * Fixed compiler internal error 2003042401 on mipsel.\n"
       "    This error occurs when compiling Lazarus  on mipsel architecture.\n"
       "\n"
       " -- Abou Al Montacir <abou.almontacir@sfr.fr>  Thu, 30 Mar 2023 21:31:30 +0200\n"
       "\n"
       "fpc (3.2.2+dfsg-19) unstable; urgency=medium\n"
       "\n"
       "  * Fixed missing crtbeginS.o on mipsel architecture.\n"
       "    Thanks to Peter Blackman<peter@pblackman.plus.com>\n"
       "\n"
       " -- Abou Al Montacir <abou.almontacir@sfr.fr>  Fri, 17 Mar 2023 13:45:28 +0100\n"
       "\n"
       "fpc (3.2.2+dfsg-18) unstable; urgency=medium\n"
       "\n"
       "  * Revert \"Removed strict dependency on GKT2 libraries.\"\n"
       "    This readds dependency on libgtk2.0-dev. (Closes: Bug#1026719)\n"
       "  * Fixed lintian overrides.\n"
       "\n"
       " -- Abou Al Montacir <abou.almontacir@sfr.fr>  Sat, 07 Jan 2023 13:07:32 +0100\n"
       "\n"
       "fpc (3.2.2+dfsg-16) unstable; urgency=medium\n"
       "\n"
       "  * Packaged new units and executable programs that were missing until now.\n"
       "    (Closes: Bug#1016914)\n"
       "\n"
       " -- Abou Al Montacir <abou.almontacir@sfr.fr>  Sat, 19 Nov 2022 18:35:07 +0100\n"
       "\n"
       "         6. git@vger.kernel.org\n"
       "            mailto:git@vger.kernel.org\n",
       "fpc (3.2.2+dfsg-20) unstable; urgency=medium\n"
       "\n"
       "  * Fixed compiler internal error 2003042401 on mipsel. This error occurs when compiling "
       "Lazarus on mipsel architecture.\n"
       "\n"
       " -- Abou Al Montacir <abou.almontacir@sfr.fr>  Thu, 30 Mar 2023 21:31:30 +0200\n"
       "\n"
       "fpc (3.2.2+dfsg-19) unstable; urgency=medium\n"
       "\n"
       "  * Fixed missing crtbeginS.o on mipsel architecture. Thanks to Peter "
       "Blackman<peter@pblackman.plus.com>\n"
       "\n"
       " -- Abou Al Montacir <abou.almontacir@sfr.fr>  Fri, 17 Mar 2023 13:45:28 +0100\n"
       "\n"
       "fpc (3.2.2+dfsg-18) unstable; urgency=medium\n"
       "\n"
       "  * Revert \"Removed strict dependency on GKT2 libraries.\" This readds dependency on "
       "libgtk2.0-dev. (Closes: Bug#1026719)\n"
       "  * Fixed lintian overrides.\n"
       "\n"
       " -- Abou Al Montacir <abou.almontacir@sfr.fr>  Sat, 07 Jan 2023 13:07:32 +0100\n"
       "\n"
       "fpc (3.2.2+dfsg-16) unstable; urgency=medium\n"
       "\n"
       "  * Packaged new units and executable programs that were missing until now. (Closes: "
       "Bug#1016914)\n"
       "\n"
       " -- Abou Al Montacir <abou.almontacir@sfr.fr>  Sat, 19 Nov 2022 18:35:07 +0100\n"
       "\n"
       "         6. git@vger.kernel.org\n"
       "            mailto:git@vger.kernel.org\n"},
      {"Markdown source (polkit's NEWS): a paragraph's lines are one paragraph however they end, "
       "a list item's text goes on at any indentation; headings, items, a hard break and "
       "fenced code stay",
       "## polkit 0.120\n"
       "\n"
       "**WARNING**: This is a prerelease on the road to polkit\n"
       "1.0. Public API might change and certain parts of the code still needs\n"
       "some security review. Use at your own risk.\n"
       "\n"
       "### NOTICE:\n"
       "This is the LAST version to support AUTOTOOLS build system, as it has been obsoleted\n"
       "by meson build system.\n"
       "The next release of polkit will REQUIRE meson build system.\n"
       "\n"
       "### Changes since polkit 0.119:\n"
       "- Inigo Martinez:\n"
       "        transition from Intltool to gettext\n"
       "- Simon McVittie:\n"
       "        several tarball, meson and pipeline fixups\n"
       "\n"
       "Jan Rybar et al.,  \n"
       "October 26, 2022\n"
       "```\n"
       "meson setup build\n"
       "ninja -C build\n"
       "```\n",
       "## polkit 0.120\n"
       "\n"
       "**WARNING**: This is a prerelease on the road to polkit 1.0. Public API might change and "
       "certain parts of the code still needs some security review. Use at your own risk.\n"
       "\n"
       "### NOTICE:\n"
       "This is the LAST version to support AUTOTOOLS build system, as it has been obsoleted by "
       "meson build system. The next release of polkit will REQUIRE meson build system.\n"
       "\n"
       "### Changes since polkit 0.119:\n"
       "- Inigo Martinez: transition from Intltool to gettext\n"
       "- Simon McVittie: several tarball, meson and pipeline fixups\n"
       "\n"
       "Jan Rybar et al.,  \n"
       "October 26, 2022\n"
       "```\n"
       "meson setup build\n"
       "ninja -C build\n"
       "```\n"},
      {"no word is glued: an address ending in '/' before a word, a path before a path, two "
       "addresses, a word with a slash before a number",
       "The list of changes for this release is kept at https://example.org/\n"
       "for anyone who wants to read it; the macros are read from the files\n"
       "/usr/share/groff/1.22.4/tmac/man.tmac and then\n"
       "/usr/share/groff/1.22.4/tmac/an.tmac in that order, and the mailing list\n"
       "archive is at https://example.org/pipermail/libffi-announce\n"
       "https://example.org/pipermail/libffi-discuss has the rest, and/or\n"
       "50% of the older messages.\n",
       "The list of changes for this release is kept at https://example.org/ for anyone who "
       "wants to read it; the macros are read from the files /usr/share/groff/1.22.4/tmac/man.tmac "
       "and then /usr/share/groff/1.22.4/tmac/an.tmac in that order, and the mailing list archive "
       "is at https://example.org/pipermail/libffi-announce https://example.org/pipermail/"
       "libffi-discuss has the rest, and/or 50% of the older messages.\n"},
      {"a line that joins nothing keeps its tab, its form feed and its trailing spaces; a joined "
       "line's continuation loses its indentation only",
       "\tThe configuration file is read at start, and each of its lines holds one\n"
       "\tsetting and its value, separated by an equals sign and spaces.\n"
       "\n"
       "\fSECTION TWO   \n"
       "\tcolumns\tare\tkept\n",
       "\tThe configuration file is read at start, and each of its lines holds one setting and "
       "its value, separated by an equals sign and spaces.\n"
       "\n"
       "\fSECTION TWO   \n"
       "\tcolumns\tare\tkept\n"},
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
      // a short PDF copy of a list (date(1)): a lone tag that starts with a sign is not the
      // last word of the line before
      "FORMAT controls the output. Interpreted sequences are:\n"
      "%%\n"
      "a literal %\n"
      "%a\n"
      "locale\u2019s abbreviated weekday name (e.g., Sun)\n"
      "%A\n"
      "locale\u2019s full weekday name (e.g., Sunday)\n"
      "%b\n"
      "locale\u2019s abbreviated month name (e.g., Jan)\n"
      "%B\n"
      "locale\u2019s full month name (e.g., January)\n",
      // a short copy of short lines is no wrapped paragraph
      "Press <A> & go\nsecond line",
      // a table with tabs (zone1970.tab), its comment lines wrapped by hand
      "# This file contains a table where each row stands for a timezone where\n"
      "# civil timestamps have agreed since 1970.  Columns are separated by\n"
      "# a single tab.  Lines beginning with '#' are comments.  All text uses\n"
      "MX\t+2048-10515\tAmerica/Bahia_Banderas\tBah\u00eda de Banderas\n"
      "MX\t+2904-11058\tAmerica/Hermosillo\tSonora\n"
      "MX\t+3232-11701\tAmerica/Tijuana\tBaja California\n"
      "MY,BN\t+0133+11020\tAsia/Kuching\tSabah, Sarawak\n",
      // comma-separated values (debian.csv)
      "version,codename,series,created,release,eol,eol-lts,eol-elts\n"
      "1.1,Buzz,buzz,1993-08-16,1996-06-17,1997-06-05\n"
      "1.2,Rex,rex,1996-06-17,1996-12-12,1998-06-05\n"
      "1.3,Bo,bo,1996-12-12,1997-06-05,1999-03-09\n",
      // services, a tab-separated system table
      "snmp\t\t161/udp\n"
      "snmp-trap\t162/tcp\t\tsnmptrap\t# Traps for SNMP\n"
      "snmp-trap\t162/udp\t\tsnmptrap\n",
      // C (endian.h) and a Python session (decimal.py's documentation)
      "#ifndef\t_ENDIAN_H\n#define\t_ENDIAN_H\t1\n",
      ">>> from decimal import *\n"
      ">>> setcontext(ExtendedContext)\n"
      ">>> Decimal(0)\n"
      "Decimal('0')\n"
      ">>> Decimal('1')\n"
      "Decimal('1')\n",
      // Chinese paragraphs one a line (passwd(1) without a line length), ending with and
      // without a full stop
      "\u63d0\u793a\u7528\u6237\u8f93\u5165\u4e24\u6b21\u65b0\u5bc6\u7801\u3002\u7b2c"
      "\u4e8c\u6b21\u548c\u7b2c\u4e00\u6b21\u8fdb\u884c\u6bd4\u8f83\uff0c\u5e76\u4e14"
      "\u9700\u8981\u76f8\u540c\u624d\u80fd\u66f4\u6539\u5bc6\u7801\u3002\n"
      "\u7136\u540e\uff0c\u6d4b\u8bd5\u5bc6\u7801\u7684\u8d1f\u8d23\u7a0b\u5ea6\u3002"
      "\u4e00\u822c\u6765\u8bb2\uff0c\u5bc6\u7801\u5e94\u8be5\u5305\u542b 6 \u5230 8 "
      "\u4f4d\u5b57\u7b26\uff0c\u4ece\u4e0b\u8fb9\u7684\u4e00\u4e2a\u6216\u591a\u4e2a"
      "\u96c6\u5408\u4e2d\u9009\u62e9\uff1a\n"
      "\u5c0f\u5199\u5b57\u6bcd\n",
      // verse (fortune's songs-poems), and an address as the GPL gives it
      "A man who fishes for marlin in ponds\nwill put his money in Etruscan bonds.\n",
      "A is for awk, which runs like a snail, and\n"
      "B is for biff, which reads all your mail.\n"
      "C is for cc, as hackers recall, while\n"
      "D is for dd, the command that does all.\n"
      "E is for emacs, which rebinds your keys, and\n"
      "F is for fsck, which rebuilds your trees.\n"
      "G is for grep, a clever detective, while\n"
      "H is for halt, which may seem defective.\n",
      "Free Software Foundation, Inc.\n51 Franklin Street, Fifth Floor\nBoston, MA "
      "02110-1301\nUSA\n",
      // a C comment and a Python documentation string, wrapped prose inside code (endian.h,
      // textwrap.py), and code that Markdown fences off
      "/* Copyright (C) 1992-2022 Free Software Foundation, Inc.\n"
      "   This file is part of the GNU C Library.\n"
      "\n"
      "   The GNU C Library is free software; you can redistribute it and/or\n"
      "   modify it under the terms of the GNU Lesser General Public\n"
      "   License as published by the Free Software Foundation; either\n"
      "   version 2.1 of the License, or (at your option) any later version.\n",
      "def dedent(text):\n"
      "    \"\"\"Remove any common leading whitespace from every line in `text`.\n"
      "\n"
      "    This can be used to make triple-quoted strings line up with the left\n"
      "    edge of the display, while still presenting them in the source code\n"
      "    in indented form.\n",
      "```bash\n"
      "curl -fsO \"https://nodejs.org/dist/${VERSION}/SHASUMS256.txt.asc\" \\\n"
      "gpg --keyserver hkps://keys.openpgp.org --recv-keys 5BE8A3F6C8A5C01D106C0AD820B1A3 "
      "# Antoine du Hamel\n"
      "gpg --keyserver hkps://keys.openpgp.org --recv-keys DD792F5973C6DE52C432CBDAC77ABF "
      "# Juan Jos\u00e9 Arboleda\n"
      "```\n",
      // a table whose rows end at one column, as justified text does (man(1) in Chinese)
      "\u63cf\u8ff0           \u516b\u8fdb\u5236   latin1   ascii\n"
      "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
      "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\n"
      "\u8fde\u5b57\u7b26          255       \u2010        -\n"
      "\u70b9\uff08\u4e2d\u95f4\u70b9\uff09    267       \u2022        o\n"
      "\u91cd\u97f3\u7b26\u53f7        264       \u00b4        '\n"
      "\u4e58\u53f7            327       \u00d7        x\n",
      // entries that end in an address, and examples that start with the same two words
      // (ls(1), curl(1) one paragraph a line)
      "GNU coreutils online help: <https://www.gnu.org/software/coreutils/>\n"
      "Report any translation bugs to <https://translationproject.org/team/>\n",
      "curl --data-urlencode name=val https://example.com\n"
      "curl --data-urlencode =encodethis https://example.com\n"
      "curl --data-urlencode name@file https://example.com\n"
      "curl --data-urlencode @fileonly https://example.com\n",
      // addresses one a line (copyright files)
      "http://mozilla.org/MPL/2.0/\n"
      "http://msdn.microsoft.com/en-us/library/windows/desktop/dd317756\n"
      "http://openbox.org/wiki/Openbox:Download\n"
      "http://opensource.org/licenses/bsd-license.php\n",
      // paragraphs one a line, as a word processor copies them
      "Node.js is an open-source, cross-platform JavaScript runtime environment.\n"
      "For information on using Node.js, see the Node.js website.\n"
      "The Node.js project uses an open governance model. The OpenJS Foundation provides "
      "support for the project.\n"
      "Contributors are expected to act in a collaborative manner to move the project forward. "
      "We encourage the constructive exchange of contrary opinions and compromise.\n",
      // a script's banner of comments is no Markdown heading (dpkg-maintscript-helper)
      "##\n"
      "## Functions to rename a conffile during upgrade\n"
      "##\n"
      "mv_conffile() {\n"
      "  local OLDCONFFILE=\"$1\"\n"
      "  local NEWCONFFILE=\"$2\"\n"
      "  local LASTVERSION=\"$3\"\n"
      "  local PACKAGE=\"$4\"\n"
      "\n"
      "  while [ \"$1\" != \"--\" -a $# -gt 0 ]; do\n"
      "    shift\n"
      "  done\n",
      // Markdown written a paragraph a line (nodejs' BUILDING.md), a heading and a link in it
      "### Strategy\n"
      "There are three support tiers:\n"
      "* **Tier 1**: These platforms represent the majority of Node.js users. The Node.js Build "
      "Working Group maintains infrastructure for full test coverage.\n"
      "Platforms may move between tiers between major release lines. The table below will "
      "reflect those changes.\n"
      "A list of [supported compile toolchains](#supported-toolchains) is also supplied for "
      "tier 1 platforms.\n"
      "**For production applications, run Node.js on supported platforms only.**\n"
      "\n",
      // one paragraph a line (man pages without a line length): a reference's title and its
      // link (systemd.unit(5)), messages each quoted whole (tar(1)), a line of option tags and
      // its text (sort(1))
      "1. Interface Portability and Stability Promise\n"
      "https://systemd.io/PORTABILITY_AND_STABILITY/\n"
      "2. System and Service Credentials\n"
      "https://systemd.io/CREDENTIALS\n",
      "\"%s: implausibly old time stamp %s\"\n"
      "\"%s: time stamp %s is %s s in the future\"\n",
      "--batch-size=NMERGE\n"
      "merge at most NMERGE inputs at once; for more use temp files\n"
      "\n"
      "-c, --check, --check=diagnose-first\n"
      "check for sorted input; do not sort\n"
      "\n"
      "-C, --check=quiet, --check=silent\n"
      "like -c, but do not report first bad line\n"
      "\n"
      "--compress-program=PROG\n"
      "compress temporaries with PROG; decompress them with PROG -d\n"
      "\n"
      "--debug\n"
      "annotate the part of the line used to sort, and warn about questionable usage to "
      "stderr\n",
      // a shell script (bzgrep), whose statements read as code
      "if test -z \"$pat\"; then\n"
      "  echo \"grep through bzip2 files\"\n"
      "  echo \"usage: $prog [grep_options] pattern [files]\"\n"
      "  exit 2\n"
      "fi\n"
      "\n"
      "if test $# -eq 0; then\n"
      "  bzip2 -cdfq | $grep $opt \"$pat\"\n"
      "  exit $?\n"
      "fi\n"
      "\n"
      "res=0\n"
      "for i do\n"
      "  if test -f \"$i\"; then :; else if test -f \"$i.bz2\"; then i=\"$i.bz2\"; fi; fi\n"
      "  bzip2 -cdfq -- \"$i\" |\n"
      "    if test $files_with_matches -eq 1; then\n"
      "      $grep $opt \"$pat\" > /dev/null && printf \"%s\\n\" \"$i\"\n"
      "    elif test $files_without_matches -eq 1; then\n"
      "      $grep $opt \"$pat\" > /dev/null || printf \"%s\\n\" \"$i\"\n"
      "    elif test $with_filename -eq 0 && { test $# -eq 1 || test $no_filename -eq 1; }; then\n"
      "      $grep $opt \"$pat\"\n"
      "    else\n"
      "      i=$(echo \"$i\" | sed -e 's/[\\\\|&]/\\\\&/g')\n"
      "      if test $with_filename -eq 1; then\n"
      "\n",
      // verse whose lines end in punctuation and go on in lower case (fortune's songs-poems)
      "I had an errand there: gathering water-lilies,\n"
      "green leaves and lilies white to please my pretty lady,\n"
      "the last ere the year's end to keep them from the winter,\n"
      "to flower by her pretty feet till the snows are melted.\n"
      "\n"
      "Each year at summer's end I go to find them for her,\n"
      "in a wide pool, deep and clear, far down Withywindle;\n"
      "there they open first in spring and there they linger latest.\n",
      // a copy that starts inside a documentation string, and one opened with r""" (Python's
      // base64 and difflib)
      "    Argument s is a bytes-like object or ASCII string to decode.  The result\n"
      "    is returned as a bytes object.  A binascii.Error is raised if the input\n"
      "    is incorrectly padded.  Characters that are not in the URL-safe base-64\n"
      "    alphabet, and are not a plus '+' or slash '/', are discarded prior to the\n"
      "    padding check.\n"
      "    \"\"\"\n"
      "    s = _bytes_from_decode_data(s)\n"
      "    return b64decode(s)\n",
      "class Differ:\n"
      "    r\"\"\"\n"
      "    Differ is a class for comparing sequences of lines of text, and\n"
      "    producing human-readable differences or deltas.  Differ uses\n"
      "    SequenceMatcher both to compare sequences of lines, and to compare\n"
      "    sequences of characters within similar (near-matching) lines.\n",
      // a change log one line an entry: a title above its rule, sections in brackets
      // (iso-codes)
      "* Swedish by Anders Jonsson (TP)\n"
      "iso-codes 3.74\n"
      "--------------\n"
      "Dr. Tobias Quathamer <toddy@debian.org>\n"
      "Dr. Tobias Quathamer <toddy@debian.org> Mon, 16 Jan 2017\n"
      "[ ISO 3166-2 ]\n"
      "* Remove GB- prefix from parent code for Great Britain. Closes: alioth#315604\n"
      "iso-codes 3.73\n"
      "--------------\n"
      "Dr. Tobias Quathamer <toddy@debian.org>\n"
      "Dr. Tobias Quathamer <toddy@debian.org> Tue, 3 Jan 2017\n"
      "[ ISO 3166-2 ]\n"
      "* Remove CZ- prefix from parent code for Czechia.\n",
      // lines of markup (nodejs' CHANGELOG.md) and fields (systemd's pages' front matter)
      "<a href=\"doc/changelogs/CHANGELOG_V20.md#20.20.2\">20.20.2</a></b><br/>\n"
      "<a href=\"doc/changelogs/CHANGELOG_V20.md#20.20.1\">20.20.1</a><br/>\n"
      "<a href=\"doc/changelogs/CHANGELOG_V20.md#20.20.0\">20.20.0</a><br/>\n",
      "title: Porting systemd To New Distributions\n"
      "category: Concepts\n"
      "layout: default\n"
      "SPDX-License-Identifier: LGPL-2.1-or-later\n",
      // a script's usage text, an echo a line (apt-key)
      "usage() {\n"
      "    echo \"Usage: apt-key [--keyring file] [command] [arguments]\"\n"
      "    echo\n"
      "    echo \"Manage apt's list of trusted keys\"\n"
      "    echo\n"
      "    echo \"  apt-key add <file>          - add the key contained in <file> ('-' for "
      "stdin)\"\n"
      "    echo \"  apt-key adv                 - pass advanced options to gpg (download key)\"\n"
      "    echo\n"
      "    echo \"If no specific keyring file is given the command applies to all keyring "
      "files.\"\n"
      "}\n",
      // one line, and nothing
      "hello",
      "",
  };
  for (const char* text : kept) EXPECT_EQ(Reflow(text), text);
}

}  // namespace
}  // namespace talvo
