-- Peer of scene.anx. Lua cannot use the program's drawing, so this does the same work by
-- hand, with the rasterizer of draw.lua: each object's placement matrix is moved and turned
-- about its centre, its 200 points are projected in the parallel view and its 200 edges
-- rasterized into a table of pixels, twice per frame (erase, then draw).
local WIDTH, HEIGHT = 640, 480
local MAX_X, MAX_Y = WIDTH - 1, HEIGHT - 1
local FRAMES = 6000
local RADIUS = 150
local PI = 3.1415926535883 -- pi as the 6-byte real holds it
local VIEW = math.cos(45 / (180 / PI)) -- all four view-angle sines and cosines are equal

local function float48(data, at)
  local e = data:byte(at)
  if e == 0 then return 0.0 end
  local fraction = 0
  for i = at + 5, at + 1, -1 do fraction = fraction * 256 + data:byte(i) end
  local sign = 1.0
  if fraction >= 2 ^ 39 then
    sign = -1.0
    fraction = fraction - 2 ^ 39
  end
  return sign * (1 + fraction / 2 ^ 39) * 2.0 ^ (e - 129)
end

local function load(name)
  local f = assert(io.open(name, "rb"))
  local data = f:read("a")
  f:close()
  local values = {}
  for at = 1, #data - 5, 6 do values[#values + 1] = float48(data, at) end
  local count = math.tointeger(values[1] // 1)
  local points = {}
  for i = 0, count - 1 do
    points[i + 1] = { values[2 + 3 * i], values[3 + 3 * i], values[4 + 3 * i] }
  end
  local at = 2 + 3 * count
  local edges = {}
  for j = 0, math.tointeger(values[at] // 1) - 1 do
    edges[j + 1] = { math.tointeger(values[at + 1 + 2 * j] // 1),
                     math.tointeger(values[at + 2 + 2 * j] // 1) }
  end
  return points, edges
end

local function round_half_away(v)
  if v >= 0 then return math.tointeger(math.floor(v + 0.5)) end
  return -math.tointeger(math.floor(-v + 0.5))
end

local function transform(m, p)
  local x, y, z = p[1], p[2], p[3]
  return ((x * m[1] + y * m[4]) + z * m[7]) + m[10],
         ((x * m[2] + y * m[5]) + z * m[8]) + m[11],
         ((x * m[3] + y * m[6]) + z * m[9]) + m[12]
end

local function project(m, points)
  local sx, sy = MAX_X / 1000, MAX_Y / 1000
  local screen = {}
  for i, p in ipairs(points) do
    local x, y, z = transform(m, p)
    screen[i] = { round_half_away((((x * VIEW) + 500) - y * VIEW) * sx),
                  round_half_away((((500 - z) + x * VIEW) + y * VIEW) * sy) }
  end
  return screen
end

local function line(fb, x1, y1, x2, y2, colour)
  local dx, dy = x2 - x1, y2 - y1
  local steps = math.max(math.abs(dx), math.abs(dy))
  if steps == 0 then
    if x1 >= 0 and x1 < WIDTH and y1 >= 0 and y1 < HEIGHT then fb[y1 * WIDTH + x1] = colour end
    return
  end
  for i = 0, steps do
    local x = x1 + (2 * i * dx + steps) // (2 * steps)
    local y = y1 + (2 * i * dy + steps) // (2 * steps)
    if x >= 0 and x < WIDTH and y >= 0 and y < HEIGHT then fb[y * WIDTH + x] = colour end
  end
end

local function draw(fb, screen, edges, colour)
  for _, e in ipairs(edges) do
    local a, b = screen[e[1]], screen[e[2]]
    line(fb, a[1], a[2], b[1], b[2], colour)
  end
end

-- Turns columns i and j (1-based) of every row of the placement matrix.
local function rotate(m, i, j, degrees)
  local theta = (degrees / 180) * PI
  local c, s = math.cos(theta), math.sin(theta)
  for r = 0, 9, 3 do
    local a, b = m[r + i], m[r + j]
    m[r + i], m[r + j] = a * c - b * s, a * s + b * c
  end
end

local function centre(m, points)
  local sx, sy, sz = 0.0, 0.0, 0.0
  for _, p in ipairs(points) do
    local x, y, z = transform(m, p)
    sx, sy, sz = sx + x, sy + y, sz + z
  end
  return { sx / #points, sy / #points, sz / #points }
end

local Shape = {}
Shape.__index = Shape

function Shape.new(points, edges)
  local m = { 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0 }
  return setmetatable({ points = points, edges = edges, m = m,
                        position = centre(m, points) }, Shape)
end

function Shape:move(axis, d)
  self.m[10 + axis] = self.m[10 + axis] + d
  self.position[axis + 1] = self.position[axis + 1] + d
  self.screen = nil
end

function Shape:moveTo(x, y, z)
  local target = { x, y, z }
  for k = 0, 2 do self:move(k, round_half_away(target[k + 1] - self.position[k + 1])) end
end

function Shape:turn(i, j, degrees)
  for k = 1, 3 do self.m[9 + k] = self.m[9 + k] - self.position[k] end
  rotate(self.m, i, j, degrees)
  for k = 1, 3 do self.m[9 + k] = self.m[9 + k] + self.position[k] end
  self.screen = nil
end

function Shape:paint(fb, colour)
  if not self.screen then self.screen = project(self.m, self.points) end
  draw(fb, self.screen, self.edges, colour)
end

function Shape:readPosition()
  self.position = centre(self.m, self.points)
  return self.position[1], self.position[2], self.position[3]
end

local function drawBoth(fb, a, b, colourA, colourB)
  a:paint(fb, colourA)
  b:paint(fb, colourB)
end

local function main()
  local points, edges = load("ring200.M3D")
  local fb = {}
  for i = 0, WIDTH * HEIGHT - 1 do fb[i] = 0 end
  local a, b = Shape.new(points, edges), Shape.new(points, edges)
  b:move(0, 200)
  drawBoth(fb, a, b, 10, 12)
  local total, x, y, z = 0.0, 0.0, 0.0, 0.0
  for i = 1, FRAMES do
    drawBoth(fb, a, b, 0, 0)
    local angle = 2 * PI * i / 360
    a:moveTo(RADIUS * math.cos(angle), RADIUS * math.sin(angle), 0)
    a:turn(1, 2, 4.5)
    b:move(2, (i % 200 < 100) and 0.5 or -0.5)
    b:turn(2, 3, -3)
    drawBoth(fb, a, b, 10, 12)
    if i % 250 == 0 then
      x, y, z = a:readPosition()
      total = total + x + 2 * y
      x, y, z = b:readPosition()
      total = total + 3 * x + 4 * z
    end
  end
  print(string.format("%d %d %d %d", round_half_away(total), round_half_away(x),
                      round_half_away(y), round_half_away(z)))
end

main()
