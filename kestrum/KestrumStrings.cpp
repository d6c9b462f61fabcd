// The string table of the module.
#include "kestrum/KestrumStrings.h"

#include <array>
#include <utility>

namespace kestrum {

namespace {

constexpr std::array<std::pair<int, std::string_view>, 58> kStrings = {{
    {2000, "Could not open the selected file"},
    {2001, "Could not read the header information"},
    {2002, "Selected file is not a C3D file"},
    {2003, "Could not find the file format of the selected file"},
    {2004, "Could not find the location of first parameter record"},
    {2005, "No memory to create groups"},
    {2006, "No memory to create parameters"},
    {2007, "No Memory to create data"},
    {2008, "File not found in specified location"},
    {2009, "File does not have Read permission"},
    {2010, "File is not open"},
    {2011, "Invalid Index has been used"},
    {2012, "Invalid Frame Number"},
    {2013, "Invalid Channel Number"},
    {2015, "The requested data is not available in the mode the file was opened in"},
    {2016, "No more events can be added"},
    {2017, "The event label cannot be empty"},
    {2018, "Invalid Event Time"},
    {2019, "Incorrect value for group number"},
    {2020, "Invalid Group Name"},
    {2021, "Group Number already exists"},
    {2022, "Group name already exists"},
    {2023, "Invalid Parameter name"},
    {2024, "Parameter Number has to be greater than zero"},
    {2025, "This parameter already exists within the group"},
    {2026, "Incorrect Data type"},
    {2027, "Conversion not possible to this data type"},
    {2028, "Incorrect number of dimensions specified"},
    {2029, "Invalid index into the dimension list"},
    {2030, "Invalid value for the dimension"},
    {2031, "Could not find the selected group"},
    {2032, "The DimList parameter needs to be an array"},
    {2033, "Incorrect number of elements in DimList"},
    {2034, "Incorrect data type passed to the function"},
    {2035, "Could not delete analog channel"},
    {2036, "The frame limit of 65535 frames has been exceeded by this request"},
    {2037, "Invalid start frame number"},
    {2038, "Incorrect number of frames specified"},
    {2039, "Could not delete marker"},
    {2040, "1.142"},
    {2041, "The file name cannot be empty"},
    {2042, "The value of Interpolation Gap cannot be less than zero"},
    {2043, "Incorrect type of data present in array"},
    {2044, "Could not access array"},
    {2045, "Could not get array bounds"},
    {2046, "Incorrect sampling rate"},
    {2047, "Incorrect Force Platform index"},
    {2048, "Incorrect Force Component"},
    {2049, "Could not find the Type of the Force Platform"},
    {2050, "Unknown Force Platform Type"},
    {2051, "Unsupported Force Platform Type"},
    {2052, "Incorrect Method to Zero Analog Channel"},
    {2053, "Incorrect number of frames supplied for averaging offset"},
    {2054, "Not able to scale type 4 Force Plate due to inconsistent parameters"},
    {2055, "Could not calculate force data"},
    {2056, "Could not calculate moment data"},
    {2057, "Analog channels already exists in the file"},
    {2058, "You have to provide a ratio greater than or equal to zero"},
}};

} // namespace

std::string_view LoadKestrumString(int id)
{
    for (const auto &[number, text] : kStrings) {
        if (number == id)
            return text;
    }
    return {};
}

} // namespace kestrum
