"""The script bridge as a lab engineer's script uses it: Kestrum registered for a throw-away
user, created by its program identifier and called by name."""

import gc
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

import numpy as np

import kvq_com
from kvq_com import ComError, Dispatch

KESTRUM = os.environ.get("KVQ_KESTRUM_LIBRARY", "")
CALC = os.environ.get("KVQ_CALC_LIBRARY", "")
DUMP = os.environ.get("KVQ_ENGINE_DUMP", "")
CORPUS = os.environ.get("KVQ_CORPUS_DIR", "")

DISP_E_EXCEPTION = 0x80020009
DISP_E_TYPEMISMATCH = 0x80020005
DISP_E_BADPARAMCOUNT = 0x8002000E
DISP_E_OVERFLOW = 0x8002000A
CO_E_CLASSSTRING = 0x800401F3
E_FAIL = 0x80004005

_home = None


def corpus(name):
    path = os.path.join(CORPUS, "c3d", name)
    if not os.path.isfile(path):
        if os.environ.get("CI") == "true":
            raise AssertionError(f"corpus file missing: {path}")
        raise unittest.SkipTest(f"corpus file missing: {path}")
    return path


def setUpModule():
    global _home
    _home = tempfile.mkdtemp(prefix="kvq_com_python_")
    os.environ["XDG_CONFIG_HOME"] = _home
    # An empty machine-wide store of the test's own, never the machine's.
    os.environ["XDG_CONFIG_DIRS"] = os.path.join(_home, "machine")
    kvq_com.register_server(KESTRUM)
    kvq_com.register_server(CALC)


def tearDownModule():
    kvq_com.unregister_server(CALC)
    kvq_com.unregister_server(KESTRUM)
    shutil.rmtree(_home, ignore_errors=True)


def release_all():
    """Drops the objects still held by finished frames and unloads what can go."""
    gc.collect()
    kvq_com.free_unused_libraries()


class EngineValues:
    """What the engine itself reads from a file, written by the C++ dump."""

    def __init__(self, path, folder):
        out = os.path.join(folder, "dump.bin")
        subprocess.run([DUMP, path, out], check=True)
        raw = np.fromfile(out, dtype="<i4", count=5)
        self.points, self.frames, self.channels, self.samples, integer = (int(v) for v in raw)
        self.integer = bool(integer)
        data = np.fromfile(out, dtype="<f4", offset=20)
        n = self.points * 3 * self.frames
        m = self.channels * self.samples
        self.point_scaled = data[:n].reshape(self.points, 3, self.frames)
        self.point_raw = data[n : 2 * n].reshape(self.points, 3, self.frames)
        self.analog_scaled = data[2 * n : 2 * n + m].reshape(self.channels, self.samples)
        self.analog_raw = data[2 * n + m :].reshape(self.channels, self.samples)


class Folder(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="kvq_com_python_t_")
        self.addCleanup(shutil.rmtree, self.dir, True)


class ArraysTest(Folder):
    def test_point_and_analog_arrays_equal_the_engine_values(self):
        vicon = corpus("Vicon.c3d")
        expected = EngineValues(vicon, self.dir)
        c3d = Dispatch("Kestrum.C3D")
        self.assertEqual(c3d.Open(vicon, 3), 0)
        self.assertEqual(c3d.GetNumber3DPoints(), expected.points)
        self.assertEqual(c3d.GetAnalogChannels(), expected.channels)
        raw_type = np.int16 if expected.integer else np.float32
        for p in range(expected.points):
            for cord in range(3):
                scaled = c3d.GetPointDataEx(p, cord, -1, -1, 1)
                self.assertIsInstance(scaled, np.ndarray)
                self.assertEqual(scaled.dtype, np.float32)
                np.testing.assert_array_equal(scaled, expected.point_scaled[p, cord])
                raw = c3d.GetPointDataEx(p, cord, -1, -1, 0)
                self.assertEqual(raw.dtype, raw_type)
                np.testing.assert_array_equal(raw, expected.point_raw[p, cord])
        for ch in range(expected.channels):
            scaled = c3d.GetAnalogDataEx(ch, -1, -1, 1, 0.0, 1.0, 0)
            self.assertEqual(scaled.dtype, np.float32)
            np.testing.assert_array_equal(scaled, expected.analog_scaled[ch])
            raw = c3d.GetAnalogDataEx(ch, -1, -1, 0, 0.0, 1.0, 0)
            self.assertEqual(raw.dtype, raw_type)
            np.testing.assert_array_equal(raw, expected.analog_raw[ch])

    def test_a_frame_range_gives_that_part_of_the_trajectory(self):
        c3d = Dispatch("Kestrum.C3D")
        c3d.Open(corpus("Vicon.c3d"), 3)
        whole = c3d.GetPointDataEx(2, 1, -1, -1, 1)
        first = c3d.GetVideoFrame(0)
        part = c3d.GetPointDataEx(2, 1, first + 10, first + 19, 1)
        np.testing.assert_array_equal(part, whole[10:20])

    def test_text_arrays_come_back_as_arrays_of_str(self):
        c3d = Dispatch("Kestrum.C3D")
        c3d.Open(corpus("Vicon.c3d"), 3)
        masks = c3d.GetPointMaskEx(0, -1, -1)
        self.assertEqual(masks.dtype, object)
        self.assertEqual(len(masks), c3d.GetVideoFrame(1) - c3d.GetVideoFrame(0) + 1)
        self.assertEqual(masks[0], c3d.GetPointMask(0, c3d.GetVideoFrame(0)))


# Variant types, as the test server's Convert takes them.
VT_I2, VT_I4, VT_R4, VT_R8, VT_BOOL = 2, 3, 4, 5, 11
VT_I1, VT_UI1, VT_UI2, VT_UI4, VT_INT, VT_UINT = 16, 17, 18, 19, 22, 23

# (variant type, numpy type, values that fit it at both ends)
ELEMENT_TYPES = [
    (VT_I1, np.int8, [-128, 0, 127]),
    (VT_UI1, np.uint8, [0, 1, 255]),
    (VT_I2, np.int16, [-32768, -5, 32767]),
    (VT_UI2, np.uint16, [0, 7, 65535]),
    (VT_I4, np.int32, [-(2**31), 3, 2**31 - 1]),
    (VT_UI4, np.uint32, [0, 3, 2**32 - 1]),
    (VT_INT, np.int32, [-(2**31), 3, 2**31 - 1]),
    (VT_UINT, np.uint32, [0, 3, 2**32 - 1]),
    (VT_R4, np.float32, [-1.5, 0.0, 3.25e38]),
    (VT_R8, np.float64, [-0.1, 0.0, 1e300]),
    (VT_BOOL, np.bool_, [True, False, True]),
]


class ArrayTypesTest(unittest.TestCase):
    """Arrays that come back: typed arrays and arrays of VARIANTs of every numeric element type
    become numpy arrays of that type; VARIANTs of several types become Python objects."""

    def test_typed_and_variant_arrays_of_each_element_type(self):
        calc = Dispatch("KvqTest.Calc")
        for vt, dtype, values in ELEMENT_TYPES:
            source = np.array(values, dtype=np.float64)
            for variants in (0, 1):
                with self.subTest(dtype=np.dtype(dtype).name, variants=variants):
                    got = calc.Convert(source, vt, variants)
                    self.assertIsInstance(got, np.ndarray)
                    self.assertEqual(got.dtype, dtype)
                    np.testing.assert_array_equal(got, np.array(values, dtype=dtype))
            if dtype is not np.bool_:
                with self.subTest(dtype=np.dtype(dtype).name, passed="numpy"):
                    back = calc.Echo(np.array(values, dtype=dtype))
                    self.assertEqual(back.dtype, dtype)
                    np.testing.assert_array_equal(back, np.array(values, dtype=dtype))

    def test_a_long_array_keeps_every_element(self):
        calc = Dispatch("KvqTest.Calc")
        values = np.arange(100_003, dtype=np.float32) * np.float32(0.5)
        for variants in (0, 1):
            with self.subTest(variants=variants):
                got = calc.Convert(values, VT_R4, variants)
                self.assertEqual(got.dtype, np.float32)
                np.testing.assert_array_equal(got, values)
                self.assertTrue(got.flags.writeable)

    def test_empty_arrays(self):
        calc = Dispatch("KvqTest.Calc")
        for vt, dtype, _ in ELEMENT_TYPES:
            with self.subTest(dtype=np.dtype(dtype).name):
                got = calc.Convert(np.array([], dtype=np.float32), vt, 0)
                self.assertEqual(got.dtype, dtype)
                self.assertEqual(got.shape, (0,))
        # Without an element there is no type to tell: an empty array of objects.
        got = calc.Convert(np.array([], dtype=np.float32), VT_R4, 1)
        self.assertEqual((got.dtype, got.shape), (np.dtype(object), (0,)))
        got = calc.Echo([])
        self.assertEqual((got.dtype, got.shape), (np.dtype(object), (0,)))

    def test_variants_of_several_types_become_objects(self):
        calc = Dispatch("KvqTest.Calc")
        cases = [
            # (what, sequence, the Python values that come back)
            ("numbers of three types", [1, 2.5, True], [1, 2.5, 1]),
            ("a text first", ["a", 1], ["a", 1]),
            ("another type in the last element", [0.5] * 999 + [None], [0.5] * 999 + [None]),
            ("another number type near the end", [0.5] * 998 + [7, None], [0.5] * 998 + [7, None]),
        ]
        for what, sequence, back in cases:
            with self.subTest(what):
                got = calc.Echo(sequence)
                self.assertEqual(got.dtype, object)
                self.assertEqual(list(got), back)
                self.assertEqual([type(v) for v in got], [type(v) for v in back])


class CallsTest(Folder):
    def test_names_are_found_without_regard_to_case(self):
        c3d = Dispatch("Kestrum.C3D")
        c3d.Open(corpus("Vicon.c3d"), 3)
        # Twice: the second time each spelling is one the object has seen.
        for name in ("GetNumber3DPoints", "getnumber3dpoints", "GETNUMBER3DPOINTS") * 2:
            with self.subTest(name=name):
                self.assertEqual(getattr(c3d, name)(), 51)
        # The object's own attributes are still Python's, and a released object has no methods.
        self.assertIs(c3d.__class__, kvq_com.Object)
        c3d._release()
        with self.assertRaisesRegex(ValueError, "released"):
            c3d.GetNumber3DPoints

    def test_an_unknown_method_is_an_attribute_error(self):
        c3d = Dispatch("Kestrum.C3D")
        with self.assertRaisesRegex(AttributeError, "NoSuchMethod"):
            c3d.NoSuchMethod

    def test_several_out_arguments_come_back_as_a_tuple(self):
        calc = Dispatch("KvqTest.Calc")
        self.assertEqual(calc.DivMod(17, 5), (3, 2))

    def test_values_convert_as_a_script_passes_them(self):
        calc = Dispatch("KvqTest.Calc")
        cases = [
            # (argument, what comes back)
            (7, 7),
            (2.5, 2.5),
            (True, 1),
            (None, None),
            ("Gang € ä", "Gang € ä"),
            (b"\x80\xe4", "€ä"),  # bytes are Windows-1252 text
        ]
        for value, back in cases:
            with self.subTest(value=value):
                got = calc.Echo(value)
                self.assertEqual(got, back)
                self.assertIs(type(got), type(back))

    def test_sequences_become_typed_arrays(self):
        calc = Dispatch("KvqTest.Calc")
        cases = [
            # (sequence, element type that comes back, values)
            ([1, -2, 3], np.int16, [1, -2, 3]),
            ([1, 70000], np.int32, [1, 70000]),
            ([1.5, 2], np.float32, [1.5, 2.0]),
            ([True, False], np.uint8, [1, 0]),
            ((4, 5), np.int16, [4, 5]),
            (np.array([1.25, 3.5], dtype=np.float64), np.float64, [1.25, 3.5]),
            (np.array([1.25, 3.5], dtype=np.float32), np.float32, [1.25, 3.5]),
            (np.array([9, -9], dtype=np.int64), np.int32, [9, -9]),
            (np.array([7, 8], dtype=np.int16), np.int16, [7, 8]),
        ]
        for seq, dtype, values in cases:
            with self.subTest(seq=seq):
                got = calc.Echo(seq)
                self.assertEqual(got.dtype, dtype)
                np.testing.assert_array_equal(got, np.array(values, dtype=dtype))
        texts = calc.Echo(["LTOE", "RHEE"])
        self.assertEqual(list(texts), ["LTOE", "RHEE"])
        mixed = calc.Echo([1, "a"])
        self.assertEqual(list(mixed), [1, "a"])
        with self.assertRaises(OverflowError):
            calc.Echo(np.array([2**40], dtype=np.int64))
        with self.assertRaises(TypeError):
            calc.Echo(object())

    def test_a_list_of_reals_sets_a_trajectory(self):
        c3d = Dispatch("Kestrum.C3D")
        c3d.Open(corpus("Vicon.c3d"), 3)
        first = c3d.GetVideoFrame(0)
        self.assertEqual(c3d.SetPointDataEx(1, 2, first + 3, [10.5, 11.25, 12.0]), 1)
        np.testing.assert_array_equal(
            c3d.GetPointDataEx(1, 2, first + 3, first + 5, 1), [10.5, 11.25, 12.0]
        )

    def test_a_file_name_outside_ascii_is_passed_as_utf8(self):
        c3d = Dispatch("Kestrum.C3D")
        c3d.Open(corpus("Vicon.c3d"), 3)
        target = os.path.join(self.dir, "Gangbild_ü€.c3d")
        self.assertEqual(c3d.SaveFile(target, 1), 1)
        self.assertTrue(os.path.isfile(target.encode("utf-8")))
        back = Dispatch("Kestrum.C3D")
        self.assertEqual(back.Open(target, 3), 0)
        self.assertEqual(back.GetNumber3DPoints(), 51)


class EditSaveTest(Folder):
    def test_an_edit_saved_in_each_processor_format_reads_back(self):
        vicon = corpus("Vicon.c3d")
        for file_type, name in ((1, "PC"), (2, "DEC"), (3, "SGI")):
            with self.subTest(format=name):
                c3d = Dispatch("Kestrum.C3D")
                self.assertEqual(c3d.Open(vicon, 3), 0)
                first = c3d.GetVideoFrame(0)
                self.assertEqual(c3d.SetPointData(0, 0, first + 10, 123.25), 1)
                event = c3d.AddEvent("FOOT", 1, 1.5)
                point = c3d.GetGroupIndex("POINT")
                self.assertEqual(c3d.SetGroupDescription(point, "Hüfte rechts"), 1)
                self.assertEqual(c3d.IsModified(), 1)
                target = os.path.join(self.dir, f"vicon_{name}.c3d")
                self.assertEqual(c3d.SaveFile(target, file_type), 1)

                back = Dispatch("Kestrum.C3D")
                self.assertEqual(back.Open(target, 3), 0)
                self.assertEqual(back.GetFileType(), file_type)
                self.assertEqual(back.GetPointData(0, 0, first + 10, 1), 123.25)
                self.assertEqual(back.GetEventLabel(event), "FOOT")
                self.assertAlmostEqual(back.GetEventTime(event), 1.5, places=5)
                self.assertEqual(back.GetGroupDescription(point), "Hüfte rechts")
                for p in (0, 25, 50):
                    np.testing.assert_array_equal(
                        back.GetPointDataEx(p, 1, -1, -1, 1), c3d.GetPointDataEx(p, 1, -1, -1, 1)
                    )
                np.testing.assert_array_equal(
                    back.GetAnalogDataEx(3, -1, -1, 1, 0.0, 1.0, 0),
                    c3d.GetAnalogDataEx(3, -1, -1, 1, 0.0, 1.0, 0),
                )

    def test_the_readme_example_runs(self):
        c3d = Dispatch("Kestrum.C3D")
        c3d.Open(corpus("Vicon.c3d"), 3)
        xyz = np.stack([c3d.GetPointDataEx(0, k, -1, -1, 1) for k in range(3)])
        c3d.AddEvent("FOOT", 1, 1.25)
        self.assertEqual(c3d.SaveFile(os.path.join(self.dir, "vicon_sgi.c3d"), 3), 1)
        self.assertEqual(xyz.shape, (3, 580))


class BadCallsTest(Folder):
    def test_bad_calls_raise_with_the_objects_code_and_text(self):
        vicon = corpus("Vicon.c3d")
        missing = os.path.join(self.dir, "not_there.c3d")
        cases = [
            # (what, method, arguments, hresult, scode, code, description, argerr)
            ("wrong argument count", "GetPointData", (0, 0, 1, 1, 2, 3), DISP_E_BADPARAMCOUNT,
             DISP_E_BADPARAMCOUNT, None, "Invalid number of parameters", None),
            ("an argument missing", "GetVideoFrame", (), DISP_E_TYPEMISMATCH,
             DISP_E_TYPEMISMATCH, None, "Type mismatch", 0),
            ("wrong type", "GetPointData", ("first", 0, 1, 1), DISP_E_TYPEMISMATCH,
             DISP_E_TYPEMISMATCH, None, "Type mismatch", 0),
            ("too large a number", "GetVideoFrame", (2**40,), DISP_E_OVERFLOW,
             DISP_E_OVERFLOW, None, "Out of present range", 0),
            ("frame past the end", "GetPointData", (0, 0, 99999, 1), DISP_E_EXCEPTION, E_FAIL,
             2012, "Invalid Frame Number", None),
            ("marker past the end", "GetPointDataEx", (51, 0, -1, -1, 1), DISP_E_EXCEPTION,
             E_FAIL, 2013, None, None),
            ("file that does not exist", "Open", (missing, 3), DISP_E_EXCEPTION, E_FAIL, 2008,
             "File not found in specified location", None),
        ]
        for what, method, args, hresult, scode, code, text, argerr in cases:
            with self.subTest(what):
                c3d = Dispatch("Kestrum.C3D")
                self.assertEqual(c3d.Open(vicon, 3), 0)
                with self.assertRaises(ComError) as caught:
                    getattr(c3d, method)(*args)
                e = caught.exception
                self.assertEqual(e.hresult, hresult)
                self.assertEqual(e.scode, scode)
                self.assertEqual(e.code, code)
                self.assertEqual(e.argerr, argerr)
                if code is not None:
                    self.assertEqual(e.source, "Kestrum.C3D.1")
                    self.assertEqual(e.code, c3d.GetLastError())
                if text is not None:
                    self.assertEqual(e.description, text)
                self.assertIn(e.description, str(e))
                self.assertIn(method, str(e))
                del caught, e, c3d

    def test_a_failure_without_an_error_code_carries_the_posted_text(self):
        calc = Dispatch("KvqTest.Calc")
        with self.assertRaises(ComError) as caught:
            calc.DivMod(1, 0)
        self.assertEqual(caught.exception.hresult, DISP_E_EXCEPTION)
        self.assertEqual(caught.exception.scode, E_FAIL)
        self.assertIsNone(caught.exception.code)
        self.assertEqual(caught.exception.description, "Division by zero")

    def test_named_arguments_are_refused(self):
        calc = Dispatch("KvqTest.Calc")
        with self.assertRaises(TypeError):
            calc.DivMod(a=1, b=2)


class ActivationTest(Folder):
    def test_an_unregistered_identifier_raises_a_clear_error(self):
        with self.assertRaises(ComError) as caught:
            Dispatch("Kestrum.NotThere")
        e = caught.exception
        self.assertEqual(e.hresult, CO_E_CLASSSTRING)
        self.assertIn("'Kestrum.NotThere' is not a registered program identifier", str(e))
        self.assertIn(kvq_com.classes_store(), str(e))

    def test_unregistering_makes_creation_fail_and_registering_again_restores_it(self):
        kvq_com.unregister_server(KESTRUM)
        try:
            with self.assertRaises(ComError) as caught:
                Dispatch("Kestrum.C3D")
            self.assertEqual(caught.exception.hresult, CO_E_CLASSSTRING)
        finally:
            kvq_com.register_server(KESTRUM)
        self.assertEqual(Dispatch("Kestrum.C3D.1").GetVersion(), Dispatch("Kestrum.C3D").GetVersion())

    def test_a_store_others_can_write_is_not_trusted(self):
        store = kvq_com.classes_store()
        ini = os.path.join(store, "Registry.ini")
        mode = os.stat(ini).st_mode
        os.chmod(ini, mode | stat.S_IWOTH)
        try:
            with self.assertRaises(ComError) as caught:
                Dispatch("Kestrum.C3D")
            self.assertIn("not trusted", str(caught.exception))
            self.assertIn("others can write", str(caught.exception))
        finally:
            os.chmod(ini, mode)

    def test_registration_needs_an_existing_library(self):
        with self.assertRaises(FileNotFoundError):
            kvq_com.register_server(os.path.join(self.dir, "libnothing.so"))
        with self.assertRaises(ValueError):
            kvq_com.register_server("libkestrum.so")

    def test_the_registration_command(self):
        env = dict(os.environ, XDG_CONFIG_HOME=self.dir)
        command = [os.sys.executable, "-m", "kvq_com.register"]
        subprocess.run(command + [KESTRUM], check=True, env=env, capture_output=True)
        ini = os.path.join(self.dir, "KVQ", "Registry.ini")
        with open(ini, encoding="latin-1") as f:
            self.assertIn("Kestrum.C3D", f.read())
        subprocess.run(command + ["--unregister", KESTRUM], check=True, env=env,
                       capture_output=True)
        with open(ini, encoding="latin-1") as f:
            self.assertNotIn("[Kestrum.C3D]", f.read())
        failed = subprocess.run(command + [os.path.join(self.dir, "none.so")], env=env,
                                capture_output=True, text=True)
        self.assertEqual(failed.returncode, 1)
        self.assertIn("no library", failed.stderr)


# What a second user's script does with Kestrum registered for all users: create it by its program
# identifier, open a corpus file and print what it reads.
SECOND_USER_SCRIPT = """
import sys
import kvq_com
c3d = kvq_com.Dispatch("Kestrum.C3D")
print(c3d.Open(sys.argv[1], 3), c3d.GetNumber3DPoints(), c3d.GetAnalogChannels(),
      float(c3d.GetPointDataEx(0, 0, -1, -1, 1).sum()))
"""

NOBODY = 65534


class AllUsersTest(unittest.TestCase):
    """Root registers Kestrum in a machine-wide store that another user's script then uses."""

    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("needs root to register for all users and to be a second user")
        if shutil.which("setpriv") is None:
            self.skipTest("needs setpriv to be a second user")
        self.machine = tempfile.mkdtemp(prefix="kvq_com_machine_")
        self.addCleanup(shutil.rmtree, self.machine, True)
        os.chmod(self.machine, 0o755)
        self.other = tempfile.mkdtemp(prefix="kvq_com_other_")
        self.addCleanup(shutil.rmtree, self.other, True)
        os.chown(self.other, NOBODY, NOBODY)
        self.store = os.path.join(self.machine, "KVQ")
        self.ini = os.path.join(self.store, "Registry.ini")
        self.env = dict(os.environ, XDG_CONFIG_DIRS=self.machine)
        self.other_env = dict(
            os.environ,
            XDG_CONFIG_DIRS=self.machine,
            HOME=self.other,
            XDG_CONFIG_HOME=os.path.join(self.other, "config"),
            XDG_CACHE_HOME=os.path.join(self.other, "cache"),
        )
        self.vicon = corpus("Vicon.c3d")

    def register(self, *flags):
        command = [os.sys.executable, "-m", "kvq_com.register", *flags, "--all-users", KESTRUM]
        return subprocess.run(command, env=self.env, check=True, capture_output=True, text=True)

    def as_other_user(self):
        command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                   os.sys.executable, "-c", SECOND_USER_SCRIPT, self.vicon]
        return subprocess.run(command, env=self.other_env, capture_output=True, text=True)

    def test_another_user_creates_the_class_root_registered_until_it_is_unregistered(self):
        done = self.register()
        self.assertIn(f"registered {KESTRUM} in {self.store}", done.stdout)
        st = os.stat(self.ini)
        self.assertEqual(st.st_uid, 0)
        self.assertEqual(stat.S_IMODE(st.st_mode) & 0o022, 0)
        expected = EngineValues(self.vicon, self.machine)
        ran = self.as_other_user()
        self.assertEqual(ran.returncode, 0, ran.stderr)
        opened, points, channels, total = ran.stdout.split()
        self.assertEqual((int(opened), int(points), int(channels)),
                         (0, expected.points, expected.channels))
        self.assertEqual(float(total), float(expected.point_scaled[0, 0].sum()))
        # Nothing was written to the other user's own store.
        self.assertFalse(os.path.exists(os.path.join(self.other, "config", "KVQ", "Registry.ini")))

        self.register("--unregister")
        ran = self.as_other_user()
        self.assertNotEqual(ran.returncode, 0)
        self.assertIn("Invalid class string", ran.stderr)
        self.assertIn("'Kestrum.C3D' is not a registered program identifier", ran.stderr)

    def test_a_machine_wide_store_not_roots_or_open_to_others_is_not_trusted(self):
        self.register()
        cases = [
            ("a store of another user", lambda: os.chown(self.ini, NOBODY, NOBODY),
             lambda: os.chown(self.ini, 0, 0), "does not belong to root"),
            ("a store others may write", lambda: os.chmod(self.ini, 0o666),
             lambda: os.chmod(self.ini, 0o644), "others can write the registry file"),
            ("a store folder others may write", lambda: os.chmod(self.store, 0o777),
             lambda: os.chmod(self.store, 0o755), "others can write the registry folder"),
        ]
        for name, change, undo, why in cases:
            with self.subTest(name):
                change()
                try:
                    ran = self.as_other_user()
                    self.assertNotEqual(ran.returncode, 0)
                    self.assertIn("'Kestrum.C3D' is registered in the machine-wide classes store, "
                                  "which is not trusted", ran.stderr)
                    self.assertIn(why, ran.stderr)
                finally:
                    undo()
        ran = self.as_other_user()
        self.assertEqual(ran.returncode, 0, ran.stderr)


def resident_kib():
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class LifetimeTest(Folder):
    def test_the_last_reference_releases_the_object(self):
        release_all()
        self.assertEqual(kvq_com.loaded_server_count(), 0)
        c3d = Dispatch("Kestrum.C3D")
        method = c3d.GetVersion
        del c3d
        kvq_com.free_unused_libraries()
        self.assertEqual(kvq_com.loaded_server_count(), 1)  # the method holds the object
        self.assertTrue(method())
        del method
        kvq_com.free_unused_libraries()
        self.assertEqual(kvq_com.loaded_server_count(), 0)

    def test_nothing_leaks_over_ten_thousand_calls(self):
        vicon = corpus("Vicon.c3d")
        release_all()

        def work(calls):
            c3d = Dispatch("Kestrum.C3D")
            c3d.Open(vicon, 3)
            for i in range(calls // 5):
                c3d.GetPointDataEx(i % 51, i % 3, -1, -1, 1)
                c3d.GetAnalogDataEx(i % 38, -1, -1, 1, 0.0, 1.0, 0)
                c3d.GetGroupName(i % 5)
                c3d.SetPointDataEx(0, 0, 1, [1.0, 2.0])
                try:
                    c3d.GetPointData(0, 0, 99999, 1)
                except ComError:
                    pass

        work(1000)  # the allocator settles
        before = resident_kib()
        work(10000)
        grown = resident_kib() - before
        # A leaked point array alone would be 9 KiB a call.
        self.assertLess(grown, 4096, f"resident memory grew by {grown} KiB")
        release_all()
        self.assertEqual(kvq_com.loaded_server_count(), 0)


if __name__ == "__main__":
    unittest.main()
