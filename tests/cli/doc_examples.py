#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs every example of the README and the manual pages, read from the
documents themselves, and checks that each prints what the document says.

An example is a block of literal lines (a ``` block in Markdown, .nf to .fi
in a manual page) whose first line starts with "$ ". Each "$ " line is a
command, continued on the next line while it ends in a backslash; the lines
after it, up to the next command or the end of the block, are what it prints
on a terminal, standard output and standard error together. The commands of
one block run in one shell, one after the other (a variable set by one is
there for the next), in a folder holding the files the examples name
(log.csv and the others of tests/data/example_files.txt), with the companion under test as
baroalt-cli, in the locale C.UTF-8 (English messages, "." as the decimal
separator) unless the command sets one (LANG=ja_JP.UTF-8 baroalt-cli ...). A document that shows a "$ baroalt-cli" line must give at least one
example, so that a change of its format cannot hide them all."""
import os
import re
import subprocess
import sys
import tempfile

CLI = os.environ["BAROALT_CLI"]
FILES = os.environ["BAROALT_EXAMPLE_FILES"]
SEPARATOR = "\x1e"  # between the outputs of a block's commands; no example prints it

# The roff escapes the manual pages use in their examples; any other is an error,
# so that an example is never compared as half-translated text.
ROFF = {"-": "-", "e": "\\", "&": "", " ": " ", "(de": "\u00b0", "(dq": '"', "(aq": "'", "(mu": "\u00d7",
        "(S2": "\u00b2", "(S3": "\u00b3", "(pc": "\u00b7", "fB": "", "fI": "", "fR": "", "fP": ""}
ROFF_ESCAPE = re.compile(r"\\(\(..|f.|.)")
# A line shown only where the output device shows Japanese (man's UTF-8 output).
JAPANESE = ".ie \\n(jp "


def unroff(line, where):
    def replace(match):
        name = match.group(1)
        if name not in ROFF:
            raise ValueError(f"{where}: unknown roff escape \\{name} in an example")
        return ROFF[name]
    return ROFF_ESCAPE.sub(replace, line)


def literal_blocks(path):
    """The document's blocks of literal lines, each a list of (line number, text)."""
    with open(path, encoding="utf-8") as document:
        lines = document.read().split("\n")
    manual = not path.endswith(".md")
    blocks, block = [], None
    for number, line in enumerate(lines, 1):
        where = f"{os.path.basename(path)}:{number}"
        if manual:
            if line.startswith(".nf"):
                block = []
            elif line.startswith(".fi"):
                if block is not None:
                    blocks.append(block)
                block = None
            elif block is not None and line.startswith(JAPANESE):
                # The line a UTF-8 terminal shows; the ".el" line after it, its
                # English meaning for other terminals, is not what is printed.
                block.append((where, unroff(line[len(JAPANESE):], where)))
            elif block is not None and not line.startswith("."):  # requests such as .ta set tabs
                block.append((where, unroff(line, where)))
        elif line.startswith("```"):
            if block is None:
                block = []
            else:
                blocks.append(block)
                block = None
        elif block is not None:
            block.append((where, line))
    return blocks


def examples(path):
    """Each example block as a list of (where, command, expected output)."""
    found = []
    for block in literal_blocks(path):
        if not any(text.startswith("$ ") for _, text in block):
            continue
        if not block[0][1].startswith("$ "):
            raise ValueError(f"{block[0][0]}: an example block must start with a \"$ \" command")
        commands = []
        i = 0
        while i < len(block):
            where, text = block[i]
            command = text[2:]
            while command.endswith("\\") and i + 1 < len(block):
                i += 1
                command = command + "\n" + block[i][1]
            i += 1
            output = []
            while i < len(block) and not block[i][1].startswith("$ "):
                output.append(block[i][1])
                i += 1
            commands.append((where, command, "".join(line + "\n" for line in output)))
        found.append(commands)
    return found


def run(block, folder):
    """What each command of the block printed, stdout and stderr together."""
    script = "exec 2>&1\n"
    for _, command, _ in block:
        script += f"printf '{SEPARATOR}'\n{command}\n"
    env = {name: value for name, value in os.environ.items() if not name.startswith("LC_") and name != "LANGUAGE"}
    env.update(LANG="C.UTF-8", PATH=os.path.join(folder, "bin") + ":" + os.environ["PATH"])
    done = subprocess.run(["bash", "-c", script], cwd=folder, env=env, stdout=subprocess.PIPE,
                          stdin=subprocess.DEVNULL, timeout=60)
    return done.stdout.decode("utf-8", "replace").split(SEPARATOR)[1:]


def main(paths):
    failures = []
    count = 0
    with tempfile.TemporaryDirectory() as folder:
        write_files(folder)
        os.mkdir(os.path.join(folder, "bin"))
        os.symlink(CLI, os.path.join(folder, "bin", "baroalt-cli"))
        for path in paths:
            try:
                blocks = examples(path)
            except ValueError as error:
                failures.append(str(error))
                continue
            with open(path, encoding="utf-8") as document:
                shows = re.search(r"^\$ baroalt-cli", unroff_all(document.read()), re.M) is not None
            if shows and not blocks:
                failures.append(f"{path}: shows \"$ baroalt-cli\" lines but no example was found")
            for block in blocks:
                outputs = run(block, folder)
                for (where, command, expected), got in zip(block, outputs + [""] * len(block)):
                    count += 1
                    if got != expected:
                        failures.append(f"{where}: $ {command}\n  says:\n{indent(expected)}  prints:\n{indent(got)}")
    for failure in failures:
        print("FAIL", failure)
    print(f"{count} example commands run, {len(failures)} failed")
    return 1 if failures else 0


def write_files(folder):
    """The files of the examples, from their one source, into `folder`."""
    name, lines = None, []
    with open(FILES, encoding="utf-8") as source:
        for line in source.read().split("\n")[:-1] + ["== "]:
            if line.startswith("== "):
                if name:
                    with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
                        file.write("".join(text + "\n" for text in lines))
                name, lines = line[3:], []
            elif name:
                lines.append(line)


def unroff_all(text):
    return text.replace("\\-", "-")


def indent(text):
    return "".join("    " + line + "\n" for line in text.split("\n")[:-1]) or "    (nothing)\n"


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
