"""Adds the Morandel system to the host's strategy drop-down when imported;
offers line-anchored insertion and block removal for text files."""
import os as os
import sys as sys

# The option line inserted under the Varekine option of the host's page.
code1: str
# The folder of the host's page files, and the two files in it.
base_path: str
file_path_html: str
file_path_js: str

def add_code_after_line(file_path: str, code_to_add: str, target_line: str) -> None:
    """Inserts the text right after the first line holding the anchor."""

def add_code_after_two_lines(file_path: str, code_to_add: str, target_line: str) -> None:
    """Inserts the text after the anchor line and the line that follows it."""

def add_code_after_three_lines(file_path: str, code_to_add: str, target_line: str) -> None:
    """Inserts the text after the anchor line and the three lines that follow it."""

def delete_blocks_from_html_file(file_path: str, start_markers: list[str]) -> None:
    """Removes each marked block of nested div elements from a page."""

def delete_blocks_from_js_file(file_path: str, start_markers: list[str]) -> None:
    """Removes each marked braced block from a script."""
