"""What names a session's balance chart, in its file's name and in its title: the table, the
base unit and the time the chart opened, so that the charts of several sessions kept in
one data folder tell apart at a glance (the table and base unit as the player's settings
give them to Live_Graph.configure; a chart without them is named by its time alone). The
decision's picture is named so too, by its table and time. A picture's file is claimed
under its name, then written whole each time it is drawn."""
import os
import re
import tempfile
import time

from session_words import money

# The most characters of a casino's or a table's name in a file's name.
NAME_PART = 40


def file_part(name):
    """A name as a file's name can carry it: letters, digits, "_" and "." only."""
    return re.sub(r"[^\w.]+", "_", str(name)).strip("._")[:NAME_PART] or "_"


def file_name(settings, started, kind="balance"):
    """KIND-CASINO-TABLE-base_UNIT-YYYY-MM-DD_HH-MM-SS.svg, the parts that are set."""
    parts = [kind]
    if settings["casino"] is not None and settings["table"] is not None:
        parts += [file_part(settings["casino"]), file_part(settings["table"])]
    if settings["base_unit"] is not None:
        parts.append(f"base_{settings['base_unit']:.2f}")
    parts.append(time.strftime("%Y-%m-%d_%H-%M-%S", time.localtime(started)))
    return "-".join(parts) + ".svg"


def claim(folder, name):
    """A path for a new picture in the folder, made empty there now: `name`, or with -2, -3
    ... before its extension when a chart of the same table and second has it already."""
    stem, extension = os.path.splitext(name)
    for count in range(1, 1000):
        path = os.path.join(folder, name if count == 1 else f"{stem}-{count}{extension}")
        try:
            os.close(os.open(path, os.O_CREAT | os.O_EXCL | os.O_WRONLY, 0o644))
        except FileExistsError:
            continue
        return path
    raise FileExistsError(os.path.join(folder, name))


def write(path, content):
    """Replace the picture at once: a viewer never sees a half-written file."""
    fd, temporary = tempfile.mkstemp(dir=os.path.dirname(path), suffix=".svg.tmp")
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as file:
            file.write(content)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def shown_time(started):
    """The time a picture was made, as its title says it."""
    return time.strftime("%d/%m/%Y %H:%M:%S", time.localtime(started))


def headings(title, system_name, settings, started, accelerated):
    """(the heading, the line under it): what is played and where, then the base unit and
    when the chart opened (on a demo's accelerated clock when `accelerated`, said so)."""
    heading = f"{title}: {system_name}"
    if settings["casino"] is not None and settings["table"] is not None:
        heading += f" at {settings['casino']} / {settings['table']}"
    clock = " on a demo's accelerated clock" if accelerated else ""
    under = f"started {shown_time(started)}{clock}"
    if settings["base_unit"] is not None:
        under = f"base unit {money(settings['base_unit'], settings['currency'])} · {under}"
    return heading, under
