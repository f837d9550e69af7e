"""Walks the running program over the accessibility bus as a screen reader or a desktop test
tool would: every control is found by its name, every value label reads as the value it shows
(and not as its caption), and a user is chosen, a check box toggled and buttons pressed through
the bus, each change checked by a fresh read of the network file."""
import json
import os
import sqlite3
import sys

import pyatspi

from bus import (WalkFailure, action_names, answer, application, choose, control, descendants,
                 do_action, find_control, gone, labelled_by, text, wait_for)

DOMAIN = "WinNT://CORP"
DN = "DC=corp,DC=example"
SERVER = "APPSRV1"

MAIN_CONTROLS = ["lblCaption(0)", "lblCaption(1)", "lstDomains", "lstComputers", "cmdAdminUsers",
                 "cmdAdminGroups", "cmdAdminComputers", "cmdAdminServices", "cmdAdminShares",
                 "cmdAdminPrinters", "cmdNotes", "cmdExit"]
USERS_VALUES = ["lblIsAcctDisabled", "lbIsAcctLocked", "lblLastLogon", "lblLastLogoff",
                "lblLogonHours", "lblPassMinLen", "lblIsPassRequired", "lblPassExpireDate",
                "lblUserExpireDate", "lblHomeDirectory", "lblLogonScript", "lblMaxStorage",
                "lblProfile", "lblADsPath", "lblADsClass", "lblPrimaryGroupID", "lblHomeDirDrive",
                "lblParameters", "lblPasswordAge", "lblPasswordExpired"]
USERS_CONTROLS = USERS_VALUES + [
    "lstUsers", "chkPwdNeverExpires", "chkCannotChangePwd", "chkMustChangePwd", "chkAcctEnabled",
    "cmdExpireUserAcct", "cmdClearLockout", "cmdChangePwd", "cmdSetPassword", "cmdAddUser",
    "cmdDeleteUser", "cmdRenameUser", "cmdClose", "TabStrip1", "txtFullName", "txtDesc",
    "cmdUpdate", "lstUserFlags", "lstBelongsToGroups", "lstAllGroups"]
GROUPS_VALUES = ["lblDescription", "lblGroupType", "lblMemberOf", "lblAccountName", "lblGroupGUID",
                 "lblADsPath", "lblADsClass"]
GROUPS_CONTROLS = GROUPS_VALUES + ["lstAllGroups", "lstAllMembers", "cmdAddUserToGroup",
                                   "cmdAddGroup", "cmdDeleteGroup", "cmdClose"]
# The roles of the controls a window is made of; each of them carries its control name.
CONTROL_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
                 pyatspi.ROLE_LIST, pyatspi.ROLE_TEXT, pyatspi.ROLE_LABEL,
                 pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_TREE, pyatspi.ROLE_TABLE}


def check(condition, message):
    if not condition:
        raise WalkFailure(message)


def account(name, cls="user"):
    """The stored attributes of a directory object of the demo domain, read afresh."""
    path = os.environ["DIRWARDEN_NETWORK"]
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=5) as db:
        rows = db.execute(
            "SELECT attrs FROM objects WHERE class = ? AND dn LIKE ? AND "
            "json_extract(attrs, '$.sAMAccountName') = ?", (cls, "%," + DN, name)).fetchall()
    check(len(rows) == 1, f"the network holds {len(rows)} {cls} objects named {name}")
    return json.loads(rows[0][0])


def expect_controls(window, names):
    for name in names:
        control(window, name)


def expect_every_control_named(window):
    """Every control in the window carries a name, and so does the window."""
    check(window.description.startswith("frm"), f"window '{window.name}' carries no name")
    unnamed = [f"{n.getRoleName()} '{n.name}'" for n in descendants(window)
               if n.getRole() in CONTROL_ROLES and not n.description]
    check(not unnamed, f"unnamed controls in '{window.name}': {unnamed}")


def expect_values_read_as_shown(window):
    """Every value label (a label labelled by a caption) reads as its value: its name and its
    text are the same, and neither is the caption. Returns the values by control name."""
    values = {}
    for node in descendants(window):
        if node.getRole() != pyatspi.ROLE_LABEL:
            continue
        captions = labelled_by(node)
        if not captions:
            continue
        shown = text(node)
        check(shown == node.name, f"{node.description}: text {shown!r}, name {node.name!r}")
        check(shown not in captions or shown == "",
              f"{node.description} reads as its caption {captions}")
        values[node.description] = shown
    return values


def wait_value(window, name, expected, what):
    node = control(window, name)
    wait_for(f"{what} ({name} {expected!r}, reads {text(node)!r})", lambda: text(node) == expected)


def admin_window(app, main, button, name, box=None):
    do_action(control(main, button), "Press")
    if box is not None:
        answer(app, box)
    return wait_for(f"the window {name}", lambda: next(
        (w for w in app if w is not None and w.description == name and not gone(w)), None))


def close(window):
    do_action(control(window, "cmdClose"), "Press")
    wait_for(f"{window.description} to close", lambda: gone(window))


def walk_users(app, main):
    users = admin_window(app, main, "cmdAdminUsers", "frmUsers")
    expect_controls(users, USERS_CONTROLS)
    expect_every_control_named(users)
    values = expect_values_read_as_shown(users)
    check(sorted(values) == sorted(USERS_VALUES), f"value labels of the Users window: {values}")

    choose(app, users.name, "lstUsers", "alice")
    wait_value(users, "lblADsPath", f"{DOMAIN}/alice", "alice chosen through the bus")
    stored = account("alice")
    values = expect_values_read_as_shown(users)
    check(values["lblADsClass"] == "User", f"lblADsClass {values['lblADsClass']!r}")
    check(values["lblIsAcctDisabled"] == str(bool(stored["userAccountControl"] & 2)),
          f"lblIsAcctDisabled {values['lblIsAcctDisabled']!r}")
    check(values["lblHomeDirectory"] == stored["homeDirectory"],
          f"lblHomeDirectory {values['lblHomeDirectory']!r}")
    check(text(control(users, "txtDesc")) == stored["description"], "txtDesc")

    # The check box, toggled the way assistive technology toggles it.
    box = control(users, "chkPwdNeverExpires")
    check(action_names(box)[0] == "Toggle", f"chkPwdNeverExpires actions {action_names(box)}")
    never_before = bool(stored["userAccountControl"] & 0x10000)
    do_action(box, "Toggle")
    wait_for("the password-never-expires flag stored for alice",
             lambda: bool(account("alice")["userAccountControl"] & 0x10000) != never_before)

    # A new description typed into the box and saved with the update button.
    choose(app, users.name, "lstUsers", "alice")
    wait_value(users, "lblADsPath", f"{DOMAIN}/alice", "alice chosen again")
    description = "Accounts payable, read aloud"
    control(users, "txtDesc").queryEditableText().setTextContents(description)
    update = control(users, "cmdUpdate")
    wait_for("the update button to be enabled",
             lambda: update.getState().contains(pyatspi.STATE_ENABLED))
    do_action(update, "Press")
    wait_for("the description stored for alice",
             lambda: account("alice").get("description") == description)

    # The tab strip: its tabs are pressed through the bus.
    choose(app, users.name, "lstUsers", "alice")
    strip = control(users, "TabStrip1")
    tabs = [tab.name for tab in strip]
    check(tabs == ["Primary", "Secondary", "Group Membership"], f"tabs {tabs}")
    do_action(strip[2], "Press")
    groups = control(users, "lstBelongsToGroups")
    wait_for("alice's groups on the membership tab", lambda: groups.childCount > 0)
    close(users)


def walk_groups(app, main):
    groups = admin_window(app, main, "cmdAdminGroups", "frmGroups")
    expect_controls(groups, GROUPS_CONTROLS)
    expect_every_control_named(groups)
    expect_values_read_as_shown(groups)
    choose(app, groups.name, "lstAllGroups", "Marketing")
    stored = account("Marketing", "group")
    wait_value(groups, "lblDescription", stored["description"], "Marketing chosen through the bus")
    values = expect_values_read_as_shown(groups)
    check(sorted(values) == sorted(GROUPS_VALUES), f"value labels of the Groups window: {values}")
    check(values["lblADsPath"].lower() == f"{DOMAIN}/marketing".lower(), values["lblADsPath"])
    close(groups)


def walk_other(app, main, button, name, box=None, first_list=None):
    """A window the walk knows little about: every control named, every value label read as
    its value, before and after its first list's first entry is chosen."""
    window = admin_window(app, main, button, name, box)
    expect_every_control_named(window)
    expect_values_read_as_shown(window)
    if first_list:
        lst = find_control(window, first_list)
        wait_for(f"entries in {first_list}", lambda: lst.childCount > 0)
        choose(app, window.name, first_list, lst[0].name)
        expect_values_read_as_shown(window)
    if any(n.description == "cmdClose" for n in descendants(window)):
        close(window)


def walk_computer_info(app, main):
    # The button asks for the format first, in a dialog of its own.
    do_action(control(main, "cmdAdminComputers"), "Press")
    dialog = wait_for("the format dialog", lambda: next(
        (w for w in app if w is not None and w.description == "frmSelectWMI" and not gone(w)),
        None))
    expect_every_control_named(dialog)
    do_action(control(dialog, "optWmiSelect(1)"), "Toggle")
    do_action(control(dialog, "cmdOK"), "Press")
    window = wait_for("the Computer Info window", lambda: next(
        (w for w in app if w is not None and w.description == "frmComputerInfo" and not gone(w)),
        None))
    expect_every_control_named(window)
    values = expect_values_read_as_shown(window)
    check(values, "the Computer Info window has no value labels")
    close(window)


def main():
    app = application()
    main_window = wait_for("the main window", lambda: next(
        (w for w in app if w is not None and w.name.startswith("Dirwarden (")), None))
    expect_controls(main_window, MAIN_CONTROLS)
    expect_every_control_named(main_window)
    title = main_window.name
    choose(app, title, "lstDomains", DOMAIN, answer_box="")
    computers = find_control(main_window, "lstComputers")
    wait_for("the domain's computers", lambda: computers.childCount > 0)
    controller = next(c.name for c in computers if c.name.startswith("["))
    choose(app, title, "lstComputers", controller)

    walk_users(app, main_window)
    walk_groups(app, main_window)
    # The member server holds services, shares and printers of its own.
    choose(app, title, "lstComputers", SERVER)
    walk_other(app, main_window, "cmdAdminServices", "frmServices", first_list="lstServices")
    walk_other(app, main_window, "cmdAdminShares", "frmShares", first_list="lstShares")
    walk_other(app, main_window, "cmdAdminPrinters", "frmPrinters", box="",
               first_list="lstPrinters")
    walk_computer_info(app, main_window)
    print("accessibility walk: every window read and driven over the bus")


if __name__ == "__main__":
    try:
        main()
    except WalkFailure as failure:
        sys.exit(f"accessibility walk: {failure}")
