// The reference for the save file: the standard binary formatter of the runtime writes and reads
// arrays of VehicleInfo, so that our codec can be compared with it byte for byte.
//
//   reference.exe write JSONL OUT [--share LIST]   JSON Lines -> file (LIST: names,stats,vehicles)
//   reference.exe read FILE...                      file -> JSON Lines on stdout, "---" between files
//   reference.exe write-other KIND OUT              a file whose root is not an array of VehicleInfo
//   reference.exe bench-write JSONL N               mean nanoseconds of one serialisation
//   reference.exe bench-read FILE N                 mean nanoseconds of one deserialisation
//
// --share makes equal values one object, as the game can when records are assigned to each other:
// "names" shares equal names (one string object), "stats" shares equal stat and equipment objects,
// "vehicles" puts the same VehicleInfo object in every slot whose line is equal.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

static class Reference
{
    static readonly string[] StatNames = {
        "speedValue", "accelerationValue", "brakeValue", "handlingValue",
        "topspeedValue", "suspentionValue", "engineValue", "turboValue" };

    static int Main(string[] args)
    {
        var stdout = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
        stdout.NewLine = "\n";
        try {
            if (args.Length >= 3 && args[0] == "write") {
                string share = "";
                if (args.Length == 5 && args[3] == "--share") share = args[4];
                else if (args.Length != 3) return Usage();
                VehicleInfo[] vehicles = FromJsonLines(args[1], share);
                using (var file = File.Create(args[2])) new BinaryFormatter().Serialize(file, vehicles);
            } else if (args.Length >= 2 && args[0] == "read") {
                for (int i = 1; i < args.Length; i++) {
                    if (i > 1) stdout.WriteLine("---");
                    object root;
                    using (var file = File.OpenRead(args[i])) root = new BinaryFormatter().Deserialize(file);
                    var vehicles = root as VehicleInfo[];
                    if (vehicles == null) throw new InvalidDataException("root is " + root.GetType());
                    foreach (var v in vehicles) stdout.WriteLine(ToJson(v));
                }
            } else if (args.Length == 3 && args[0] == "write-other") {
                using (var file = File.Create(args[2])) new BinaryFormatter().Serialize(file, Other(args[1]));
            } else if (args.Length == 3 && args[0] == "bench-write") {
                VehicleInfo[] vehicles = FromJsonLines(args[1], "");
                int n = int.Parse(args[2], CultureInfo.InvariantCulture);
                var stream = new MemoryStream();
                var formatter = new BinaryFormatter();
                stdout.WriteLine(Time(n, () => { stream.SetLength(0); formatter.Serialize(stream, vehicles); }));
            } else if (args.Length == 3 && args[0] == "bench-read") {
                byte[] bytes = File.ReadAllBytes(args[1]);
                int n = int.Parse(args[2], CultureInfo.InvariantCulture);
                var formatter = new BinaryFormatter();
                stdout.WriteLine(Time(n, () => { formatter.Deserialize(new MemoryStream(bytes)); }));
            } else {
                return Usage();
            }
        } catch (Exception e) {
            Console.Error.WriteLine("reference: " + e.GetType().Name + ": " + e.Message);
            stdout.Flush();
            return 1;
        }
        stdout.Flush();
        return 0;
    }

    static int Usage()
    {
        Console.Error.WriteLine("usage: reference.exe write JSONL OUT [--share names,stats,vehicles] | read FILE... | write-other KIND OUT | bench-write JSONL N | bench-read FILE N");
        return 2;
    }

    // Runs `step` n times after as many warm-up runs and returns the mean in nanoseconds.
    static string Time(int n, Action step)
    {
        for (int i = 0; i < n; i++) step();
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < n; i++) step();
        watch.Stop();
        double ns = watch.Elapsed.TotalMilliseconds * 1e6 / n;
        return ns.ToString("F0", CultureInfo.InvariantCulture);
    }

    static object Other(string kind)
    {
        switch (kind) {
            case "vehicle": return new VehicleInfo { VehicleName = "Solo" };
            case "stats": return new UpgradalbeVehicleValue[] { new UpgradalbeVehicleValue { currentValue = 5 } };
            case "objects": return new object[] { new VehicleInfo { VehicleName = "Boxed" } };
            case "ints": return new int[] { 1, 2, 3 };
            case "strings": return new string[] { "a", null, "b" };
            case "string": return "just a string";
            case "matrix": return new VehicleInfo[1, 1];
            case "jagged": return new VehicleInfo[][] { new VehicleInfo[] { null } };
            case "mixed": {
                // Boxed primitives, one string object three times, a vehicle whose name is that
                // string and which appears twice, apart and side by side.
                string a = "a";
                var v = new VehicleInfo { VehicleName = a, speedValue = new UpgradalbeVehicleValue() };
                v.accelerationValue = v.speedValue;
                return new object[] { 1, a, 2, a, null, null, v, 3.5, 'c', 'é', 7L, true, v, v, a, (byte)9, 1.5m };
            }
        }
        throw new ArgumentException("unknown kind " + kind);
    }

    // ---- JSON Lines -> records

    static VehicleInfo[] FromJsonLines(string path, string share)
    {
        var list = new List<VehicleInfo>();
        var names = new Dictionary<string, string>();
        var stats = new Dictionary<string, UpgradalbeVehicleValue>();
        var gear = new Dictionary<string, EquipteableVehicleValue>();
        var same = new Dictionary<string, VehicleInfo>();
        bool shareNames = share.Contains("names"), shareStats = share.Contains("stats");
        bool shareVehicles = share.Contains("vehicles");
        foreach (string line in File.ReadAllLines(path, Encoding.UTF8)) {
            if (line.Trim().Length == 0) continue;
            object json = new JsonParser(line).ParseAll();
            if (json == null) { list.Add(null); continue; }
            VehicleInfo known;
            if (shareVehicles && same.TryGetValue(line, out known)) { list.Add(known); continue; }
            var o = (Dictionary<string, object>)json;
            var v = new VehicleInfo();
            v.VehicleName = (string)o["VehicleName"];
            if (shareNames && v.VehicleName != null) {
                string first;
                if (names.TryGetValue(v.VehicleName, out first)) v.VehicleName = first;
                else names[v.VehicleName] = v.VehicleName;
            }
            var statValues = new UpgradalbeVehicleValue[StatNames.Length];
            for (int i = 0; i < StatNames.Length; i++) {
                var s = o[StatNames[i]] as Dictionary<string, object>;
                UpgradalbeVehicleValue stat = null;
                if (s != null) {
                    stat = new UpgradalbeVehicleValue {
                        currentValue = Int(s["currentValue"]), maxValue = Int(s["maxValue"]),
                        upgradePrice = Int(s["upgradePrice"]), currentUpgradeNo = Int(s["currentUpgradeNo"]),
                        maxUpgradeNo = Int(s["maxUpgradeNo"]) };
                    string key = stat.currentValue + "," + stat.maxValue + "," + stat.upgradePrice + "," +
                                 stat.currentUpgradeNo + "," + stat.maxUpgradeNo;
                    UpgradalbeVehicleValue first;
                    if (shareStats && stats.TryGetValue(key, out first)) stat = first;
                    else if (shareStats) stats[key] = stat;
                }
                statValues[i] = stat;
            }
            v.speedValue = statValues[0]; v.accelerationValue = statValues[1]; v.brakeValue = statValues[2];
            v.handlingValue = statValues[3]; v.topspeedValue = statValues[4]; v.suspentionValue = statValues[5];
            v.engineValue = statValues[6]; v.turboValue = statValues[7];
            v.nos = Gear(o["nos"], shareStats, gear);
            v.turbo = Gear(o["turbo"], shareStats, gear);
            v.Price = Int(o["Price"]);
            v.VehicleLocked = (bool)o["VehicleLocked"];
            v.UpgradeNo = Int(o["UpgradeNo"]);
            v.UpgradePrice = Int(o["UpgradePrice"]);
            if (shareVehicles) same[line] = v;
            list.Add(v);
        }
        return list.ToArray();
    }

    static EquipteableVehicleValue Gear(object json, bool share, Dictionary<string, EquipteableVehicleValue> known)
    {
        var g = json as Dictionary<string, object>;
        if (g == null) return null;
        var e = new EquipteableVehicleValue { equiptPrice = Int(g["equiptPrice"]), isEquipt = (bool)g["isEquipt"] };
        string key = e.equiptPrice + "," + e.isEquipt;
        EquipteableVehicleValue first;
        if (share && known.TryGetValue(key, out first)) return first;
        if (share) known[key] = e;
        return e;
    }

    static int Int(object json) { return checked((int)(long)json); }

    // ---- records -> JSON Lines (keys in record field order)

    static string ToJson(VehicleInfo v)
    {
        if (v == null) return "null";
        var b = new StringBuilder("{\"VehicleName\":");
        Str(b, v.VehicleName);
        UpgradalbeVehicleValue[] stats = { v.speedValue, v.accelerationValue, v.brakeValue, v.handlingValue,
                                           v.topspeedValue, v.suspentionValue, v.engineValue, v.turboValue };
        for (int i = 0; i < stats.Length; i++) {
            b.Append(",\"").Append(StatNames[i]).Append("\":");
            var s = stats[i];
            if (s == null) { b.Append("null"); continue; }
            b.Append("{\"currentValue\":").Append(N(s.currentValue))
             .Append(",\"maxValue\":").Append(N(s.maxValue))
             .Append(",\"upgradePrice\":").Append(N(s.upgradePrice))
             .Append(",\"currentUpgradeNo\":").Append(N(s.currentUpgradeNo))
             .Append(",\"maxUpgradeNo\":").Append(N(s.maxUpgradeNo)).Append('}');
        }
        b.Append(",\"nos\":"); GearJson(b, v.nos);
        b.Append(",\"turbo\":"); GearJson(b, v.turbo);
        b.Append(",\"Price\":").Append(N(v.Price))
         .Append(",\"VehicleLocked\":").Append(v.VehicleLocked ? "true" : "false")
         .Append(",\"UpgradeNo\":").Append(N(v.UpgradeNo))
         .Append(",\"UpgradePrice\":").Append(N(v.UpgradePrice)).Append('}');
        return b.ToString();
    }

    static void GearJson(StringBuilder b, EquipteableVehicleValue e)
    {
        if (e == null) { b.Append("null"); return; }
        b.Append("{\"equiptPrice\":").Append(N(e.equiptPrice))
         .Append(",\"isEquipt\":").Append(e.isEquipt ? "true" : "false").Append('}');
    }

    static string N(int value) { return value.ToString(CultureInfo.InvariantCulture); }

    static void Str(StringBuilder b, string s)
    {
        if (s == null) { b.Append("null"); return; }
        b.Append('"');
        foreach (char c in s) {
            if (c == '"') b.Append("\\\"");
            else if (c == '\\') b.Append("\\\\");
            else if (c == '\b') b.Append("\\b");
            else if (c == '\f') b.Append("\\f");
            else if (c == '\n') b.Append("\\n");
            else if (c == '\r') b.Append("\\r");
            else if (c == '\t') b.Append("\\t");
            else if (c < 0x20) b.Append("\\u").Append(((int)c).ToString("x4"));
            else b.Append(c);
        }
        b.Append('"');
    }

    // A small JSON parser: objects become dictionaries, integers longs, null null.
    class JsonParser
    {
        readonly string s;
        int i;
        public JsonParser(string text) { s = text; }

        public object ParseAll()
        {
            object v = Value();
            Ws();
            if (i != s.Length) throw new FormatException("trailing text at " + i);
            return v;
        }

        void Ws() { while (i < s.Length && char.IsWhiteSpace(s[i])) i++; }

        object Value()
        {
            Ws();
            if (i >= s.Length) throw new FormatException("unexpected end");
            char c = s[i];
            if (c == '{') {
                i++;
                var o = new Dictionary<string, object>();
                Ws();
                if (s[i] == '}') { i++; return o; }
                while (true) {
                    Ws();
                    string key = (string)Value();
                    Ws();
                    Expect(':');
                    o[key] = Value();
                    Ws();
                    if (s[i] == ',') { i++; continue; }
                    Expect('}');
                    return o;
                }
            }
            if (c == '"') return Text();
            if (s.Substring(i).StartsWith("null")) { i += 4; return null; }
            if (s.Substring(i).StartsWith("true")) { i += 4; return true; }
            if (s.Substring(i).StartsWith("false")) { i += 5; return false; }
            int start = i;
            while (i < s.Length && (s[i] == '-' || char.IsDigit(s[i]))) i++;
            return long.Parse(s.Substring(start, i - start), CultureInfo.InvariantCulture);
        }

        void Expect(char c)
        {
            if (i >= s.Length || s[i] != c) throw new FormatException("expected " + c + " at " + i);
            i++;
        }

        string Text()
        {
            Expect('"');
            var b = new StringBuilder();
            while (s[i] != '"') {
                char c = s[i++];
                if (c != '\\') { b.Append(c); continue; }
                char e = s[i++];
                switch (e) {
                    case 'n': b.Append('\n'); break;
                    case 't': b.Append('\t'); break;
                    case 'r': b.Append('\r'); break;
                    case 'b': b.Append('\b'); break;
                    case 'f': b.Append('\f'); break;
                    case 'u': b.Append((char)Convert.ToInt32(s.Substring(i, 4), 16)); i += 4; break;
                    default: b.Append(e); break;
                }
            }
            i++;
            return b.ToString();
        }
    }
}
