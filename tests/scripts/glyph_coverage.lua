-- Checks, for the content test, that every font of the game has a glyph for every character of the game's
-- texts, so no line of a chapter or of the string table shows the substitute glyph.
--
--   lua5.1 glyph_coverage.lua FONTS TEXT...
--
-- FONTS is the game folder's font resources (media/gui/Kestrion_Fonts.xml), each TEXT a text file (UTF-8).
-- A font's characters are its <Code range="first last"/> entries; its substitute ("SubstituteCode") must be
-- among them too. Prints each character a font lacks, with the first place it is used; exits with 1 then.

local fontsFile = arg[1]
if not fontsFile or not arg[2] then
    io.stderr:write('usage: lua5.1 glyph_coverage.lua FONTS TEXT...\n')
    os.exit(2)
end

local function readFile(path)
    local file, problem = io.open(path, 'rb')
    if not file then
        io.stderr:write('glyph_coverage: cannot read ' .. tostring(problem) .. '\n')
        os.exit(2)
    end
    local text = file:read('*a')
    file:close()
    return text
end

-- The fonts: name, substitute and sorted, merged ranges.
local fonts = {}
for name, body in readFile(fontsFile):gmatch('<Resource type="ResourceTrueTypeFont" name="([^"]+)">(.-)</Resource>') do
    local font = { name = name, ranges = {} }
    font.substitute = tonumber(body:match('<Property key="SubstituteCode" value="(%d+)"/>'))
    for first, last in body:gmatch('<Code range="(%d+)%s*(%d*)"/>') do
        table.insert(font.ranges, { tonumber(first), tonumber(last ~= '' and last or first) })
    end
    table.sort(font.ranges, function(a, b) return a[1] < b[1] end)
    table.insert(fonts, font)
end
if #fonts == 0 then
    io.stderr:write('glyph_coverage: ' .. fontsFile .. ' defines no TrueType font\n')
    os.exit(1)
end

local function covers(font, code)
    local low, high = 1, #font.ranges
    while low <= high do
        local middle = math.floor((low + high) / 2)
        local range = font.ranges[middle]
        if code < range[1] then
            high = middle - 1
        elseif code > range[2] then
            low = middle + 1
        else
            return true
        end
    end
    return false
end

-- The characters of a UTF-8 text with the line each first appears on; nil and the line of the first bad byte
-- when the text is not UTF-8.
local function charactersOf(text)
    local found = {}
    local line = 1
    local i = 1
    local length = #text
    while i <= length do
        local lead = text:byte(i)
        local size, code
        if lead < 0x80 then
            size, code = 1, lead
        elseif lead >= 0xC2 and lead <= 0xDF then
            size, code = 2, lead - 0xC0
        elseif lead >= 0xE0 and lead <= 0xEF then
            size, code = 3, lead - 0xE0
        elseif lead >= 0xF0 and lead <= 0xF4 then
            size, code = 4, lead - 0xF0
        else
            return nil, line
        end
        for k = 1, size - 1 do
            local next = text:byte(i + k)
            if not next or next < 0x80 or next > 0xBF then
                return nil, line
            end
            code = code * 64 + (next - 0x80)
        end
        if code == 10 then
            line = line + 1
        elseif code >= 0x20 and code ~= 0x7F and not (code >= 0x80 and code < 0xA0) and code ~= 0xFEFF
            and not found[code] then
            found[code] = line
        end
        i = i + size
    end
    return found
end

local function utf8(code)
    if code < 0x80 then
        return string.char(code)
    elseif code < 0x800 then
        return string.char(0xC0 + math.floor(code / 64), 0x80 + code % 64)
    elseif code < 0x10000 then
        return string.char(0xE0 + math.floor(code / 4096), 0x80 + math.floor(code / 64) % 64, 0x80 + code % 64)
    end
    return string.char(0xF0 + math.floor(code / 262144), 0x80 + math.floor(code / 4096) % 64,
        0x80 + math.floor(code / 64) % 64, 0x80 + code % 64)
end

local missing = 0
for _, font in ipairs(fonts) do
    if not font.substitute or not covers(font, font.substitute) then
        io.stderr:write(string.format('glyph_coverage: %s has no glyph for its own substitute %s\n', font.name,
            tostring(font.substitute)))
        missing = missing + 1
    end
end

for index = 2, #arg do
    local path = arg[index]
    local found, badLine = charactersOf(readFile(path))
    if not found then
        io.stderr:write(string.format('glyph_coverage: %s:%d is not UTF-8\n', path, badLine))
        missing = missing + 1
    else
        local codes = {}
        for code in pairs(found) do table.insert(codes, code) end
        table.sort(codes)
        for _, code in ipairs(codes) do
            local lacking = {}
            for _, font in ipairs(fonts) do
                if not covers(font, code) then table.insert(lacking, font.name) end
            end
            if #lacking > 0 then
                io.stderr:write(string.format('glyph_coverage: %s:%d uses "%s" (U+%04X), which %s cannot draw\n',
                    path, found[code], utf8(code), code, table.concat(lacking, ', ')))
                missing = missing + 1
            end
        end
    end
end

if missing > 0 then
    os.exit(1)
end
print(string.format('glyph_coverage: %d fonts draw every character of %d texts', #fonts, #arg - 1))
