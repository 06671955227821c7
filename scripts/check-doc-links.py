#!/usr/bin/env python3
"""Checks the links of the project's documents: README.md and every .md file
under docs/.

    check-doc-links.py [ROOT]

ROOT (default: the project's top folder) is where README.md and docs/ are.
Every relative link or image (`[text](target)`, `![alt](target)`, a
reference definition `[label]: target`, an HTML `href` or `src`) must lead to
a file or folder inside ROOT, and every anchor (`#name`, alone or after a
Markdown document's name) must be a heading of that document, turned into an
anchor as GitHub does (lower case, punctuation dropped, blanks as dashes, a
repeated heading with -1, -2...), or an HTML `id` or `name` in it. Addresses
with a scheme (https:, mailto:) are not fetched. Code blocks and code spans
hold no links. Prints one line per dead link, `FILE:LINE: ...`, and exits 1
when there is any; prints nothing and exits 0 otherwise.
"""

import pathlib
import re
import sys
import urllib.parse

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
ATX_HEADING = re.compile(r"^ {0,3}(#{1,6})(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$")
SETEXT_UNDERLINE = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
# A link or image, its text allowing one level of brackets inside (an image
# inside a link), its target bare or in angle brackets, with an optional title.
INLINE_LINK = re.compile(
    r"\[((?:[^\[\]]|\[[^\[\]]*\])*)\]\(\s*(<[^<>\n]*>|[^\s()]*(?:\([^\s()]*\)[^\s()]*)*)"
    r"(?:\s+(?:\"[^\"]*\"|'[^']*'|\([^()]*\)))?\s*\)")
REFERENCE_DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:[ \t]*(<[^<>\n]*>|\S+)", re.MULTILINE)
HTML_TARGET = re.compile(r"\b(?:href|src)\s*=\s*[\"']([^\"']*)[\"']", re.IGNORECASE)
HTML_ANCHOR = re.compile(r"\b(?:id|name)\s*=\s*[\"']([^\"']+)[\"']", re.IGNORECASE)
CODE_SPAN = re.compile(r"(?<!`)(`+)(?!`)([\s\S]*?)(?<!`)\1(?!`)")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def blank(text):
    """The same text with every character but line breaks made a blank, so
    that offsets and line numbers stay."""
    return re.sub(r"[^\n]", " ", text)


def prose_lines(lines):
    """The document's lines with those of code blocks blanked, and the
    headings found outside them as (line index, heading text)."""
    kept, headings = [], []
    fence = None
    previous_blank = True
    in_indented_code = False
    for index, line in enumerate(lines):
        if fence:
            if re.match(r"^ {0,3}" + re.escape(fence[0]) + "{" + str(len(fence)) + r",}[ \t]*$", line):
                fence = None
            kept.append("")
            previous_blank = False
            continue
        opened = FENCE.match(line)
        if opened:
            fence = opened.group(1)
            kept.append("")
            previous_blank = False
            continue
        if line.strip() == "":
            kept.append("")
            previous_blank = True
            continue
        if (previous_blank or in_indented_code) and re.match(r"^(?: {4}|\t)", line):
            in_indented_code = True
            kept.append("")
            continue
        in_indented_code = False
        heading = ATX_HEADING.match(line)
        underline = SETEXT_UNDERLINE.match(line)
        if heading:
            headings.append((index, heading.group(2) or ""))
        elif underline and not previous_blank and kept and kept[-1].strip() \
                and not ATX_HEADING.match(kept[-1]):
            headings.append((index - 1, kept[-1].strip()))
        kept.append(line)
        previous_blank = False
    return kept, headings


def without_code_spans(text):
    """Blanks the code spans of each paragraph (a span may cross a line break
    but not a blank line)."""
    paragraphs = re.split(r"(\n[ \t]*\n)", text)
    return "".join(CODE_SPAN.sub(lambda m: blank(m.group(0)), part) for part in paragraphs)


def slug(heading):
    """The anchor GitHub gives a heading: its text as shown (links by their
    text, code without its backticks), in lower case, without punctuation
    other than dashes and underscores, blanks as dashes."""
    text = re.sub(r"!?\[((?:[^\[\]]|\[[^\[\]]*\])*)\]\([^)]*\)", r"\1", heading)
    text = re.sub(r"<[^>]+>", "", text)
    text = text.strip().lower()
    text = "".join(c for c in text if c.isalnum() or c in " -_")
    return text.replace(" ", "-")


class Document:
    def __init__(self, path):
        self.path = path
        lines = path.read_text(encoding="utf-8").split("\n")
        kept, headings = prose_lines(lines)
        self.text = without_code_spans("\n".join(kept))
        self.anchors = set()
        counts = {}
        for _, heading in headings:
            base = slug(heading)
            n = counts.get(base, 0)
            counts[base] = n + 1
            self.anchors.add(base if n == 0 else f"{base}-{n}")
        self.anchors.update(m.group(1) for m in HTML_ANCHOR.finditer(self.text))

    def targets(self):
        """Every link target with the line its link starts on."""
        found = []
        for pattern, group in ((INLINE_LINK, 2), (REFERENCE_DEFINITION, 1), (HTML_TARGET, 1)):
            for match in pattern.finditer(self.text):
                target = match.group(group)
                if target.startswith("<") and target.endswith(">"):
                    target = target[1:-1]
                found.append((self.text.count("\n", 0, match.start()) + 1, target))
        return sorted(found)


def check(root):
    root = root.resolve()
    paths = [root / "README.md"] if (root / "README.md").is_file() else []
    paths += sorted((root / "docs").rglob("*.md")) if (root / "docs").is_dir() else []
    documents = {}

    def document(path):
        if path not in documents:
            documents[path] = Document(path)
        return documents[path]

    problems = []
    for path in paths:
        doc = document(path)
        shown = path.relative_to(root).as_posix()
        for line, target in doc.targets():
            where = f"{shown}:{line}: "
            if target == "":
                problems.append(where + "a link with no target")
                continue
            if SCHEME.match(target) or target.startswith("//"):
                continue
            file_part, _, anchor = target.partition("#")
            file_part = urllib.parse.unquote(file_part)
            if file_part:
                base = root if file_part.startswith("/") else path.parent
                linked = (base / file_part.lstrip("/")).resolve()
                if linked != root and root not in linked.parents:
                    problems.append(where + f"{target} leads outside the project")
                    continue
                if not linked.exists():
                    problems.append(where + f"dead link {target}: no {linked.relative_to(root).as_posix()}")
                    continue
            else:
                linked = path
            if anchor and linked.is_file() and linked.suffix.lower() == ".md":
                anchor = urllib.parse.unquote(anchor)
                if anchor not in document(linked).anchors:
                    problems.append(where + f"dead anchor {target}: {linked.relative_to(root).as_posix()} "
                                    f"has no heading #{anchor}")
    return problems


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[1]
    problems = check(root)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
