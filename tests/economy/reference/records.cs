// The three vehicle record classes exactly as the game declares them: no
// namespace, public fields in table order. Compiled on its own into the library assembly
// "NitroYardRecords", whose name the save file's library record carries.
using System;

[Serializable]
public class UpgradalbeVehicleValue
{
    public int currentValue;
    public int maxValue;
    public int upgradePrice;
    public int currentUpgradeNo;
    public int maxUpgradeNo;
}

[Serializable]
public class EquipteableVehicleValue
{
    public int equiptPrice;
    public bool isEquipt;
}

[Serializable]
public class VehicleInfo
{
    public string VehicleName;
    public UpgradalbeVehicleValue speedValue;
    public UpgradalbeVehicleValue accelerationValue;
    public UpgradalbeVehicleValue brakeValue;
    public UpgradalbeVehicleValue handlingValue;
    public UpgradalbeVehicleValue topspeedValue;
    public UpgradalbeVehicleValue suspentionValue;
    public UpgradalbeVehicleValue engineValue;
    public UpgradalbeVehicleValue turboValue;
    public EquipteableVehicleValue nos;
    public EquipteableVehicleValue turbo;
    public int Price;
    public bool VehicleLocked;
    public int UpgradeNo;
    public int UpgradePrice;
}
