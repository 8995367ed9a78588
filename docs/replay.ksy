meta:
  id: replay
  title: Replay file of the racing game, the fields Tarvik reads
  file-extension: rpl
  ks-version: "0.10"
  endian: le
  encoding: windows-1252
doc: |
  A replay (.rpl) as Tarvik reads it: a fixed set of fields at fixed
  absolute offsets, nothing else. There is no magic number, version or
  length field, and the bytes between and after these fields are not
  interpreted. Integers are little-endian two's complement. A 16.16 value
  is an s4 that stands for itself divided by 65536. Texts are fixed-width
  runs of single bytes, ended by their first NUL; a text without a NUL
  fills its whole width. Record times count 1/64 s. The encoding declared
  is Windows-1252, the code page of the game's own systems; a replay
  written on a system of another code page carries its texts in that one
  (Tarvik's View > Replay texts and tarvik-dump --encoding pick it).

  A complete file holds every field: it is at least 4,583 bytes long (the
  car name at 4568 is the last field, 15 bytes). Tarvik reads a shorter
  file as if it went on with zero bytes; this description reads only the
  bytes that are there, so a field that the end of the file cuts fails to
  read here (pad the file with zeros to 4,583 bytes to read it as Tarvik
  does).

  Every field is an instance at its own offset, since the fields are
  sparse. Tarvik reads them in three passes: the gear ratios (1st to 6th
  gear, reverse, final drive, in that order; the first value that is not
  one of the ratio_step values ends the pass, so it and every gear after
  it get no label), the race and tuning fields, and the records.
doc-ref: replay/replay_layout.h

instances:
  # Race
  laps:
    pos: 8
    type: s4
    doc: Number of laps, shown in decimal.
  mirrored:
    pos: 68
    type: s4
    enum: mirror_flag
    doc: |
      1 when the track was driven mirrored, 0 when not. With `backward`
      it gives the direction: Forward, Backward, Forward/Mirrored or
      Backward/Mirrored. Any other value gives no direction.
  backward:
    pos: 72
    type: s4
    enum: travel_flag
    doc: 1 when the track was driven backward, 0 forward.
  track_id:
    pos: 92
    type: str
    size: 12
    terminator: 0
    doc: |
      Track identifier, compared exactly and case-sensitively: alps,
      Forest, foothills, castle, farmland, canyon, coastal, industrial,
      AutoBahn, monaco1 to monaco5. Any other text names no track, and
      Tarvik shows it as stored.
  time_table_selector:
    pos: 172
    type: s4
    doc: |
      Picks which of the two time tables holds the records' times: nonzero
      the first (first_times, at 176), zero the second (second_times, at
      208). The names and cars of the records are the same either way.

  # Track records
  first_times:
    pos: 176
    type: s4
    repeat: expr
    repeat-expr: 8
    doc: Record times of places 1 to 8 in 1/64 s, used when time_table_selector is nonzero.
  second_times:
    pos: 208
    type: s4
    repeat: expr
    repeat-expr: 8
    doc: Record times of places 1 to 8 in 1/64 s, used when time_table_selector is zero.
  record_names:
    pos: 240
    type: str
    size: 32
    terminator: 0
    repeat: expr
    repeat-expr: 8
    doc: Names of the record holders of places 1 to 8, 32 bytes each.
  record_cars:
    pos: 496
    type: str
    size: 32
    terminator: 0
    repeat: expr
    repeat-expr: 8
    doc: Cars of the record holders of places 1 to 8, 32 bytes each.
  uses_first_times:
    value: time_table_selector != 0
    doc: True when the records' times come from first_times.
  record_times:
    value: 'uses_first_times ? first_times : second_times'
    doc: The records' times (1/64 s) of places 1 to 8, from the table that time_table_selector picks.
  records:
    type: record(_index)
    repeat: expr
    repeat-expr: 8
    doc: The eight records, place 1 first, each with its name, car and time.

  # Flags
  damage:
    pos: 1604
    type: s1
    enum: on_off
    doc: Damage flag, shown as a check box (0 clear, 1 checked).
  automatic_transmission:
    pos: 3248
    type: s1
    enum: on_off
    doc: Automatic transmission flag, shown as a check box (0 clear, 1 checked).

  # Gear-ratio adjustments, 16.16
  final_drive:
    pos: 3476
    type: s4
    enum: ratio_step
    doc: Final drive ratio adjustment (16.16), one of the ratio_step values; read after the reverse gear.
  reverse_gear:
    pos: 3480
    type: s4
    enum: ratio_step
    doc: Reverse gear ratio adjustment (16.16); read after the 6th gear.
  gear_1:
    pos: 3488
    type: s4
    enum: ratio_step
    doc: 1st gear ratio adjustment (16.16); read first.
  gear_2:
    pos: 3492
    type: s4
    enum: ratio_step
    doc: 2nd gear ratio adjustment (16.16).
  gear_3:
    pos: 3496
    type: s4
    enum: ratio_step
    doc: 3rd gear ratio adjustment (16.16).
  gear_4:
    pos: 3500
    type: s4
    enum: ratio_step
    doc: 4th gear ratio adjustment (16.16).
  gear_5:
    pos: 3504
    type: s4
    enum: ratio_step
    doc: 5th gear ratio adjustment (16.16).
  gear_6:
    pos: 3508
    type: s4
    enum: ratio_step
    doc: 6th gear ratio adjustment (16.16).

  # Tuning; four s4 fields lie at offsets that are not multiples of four
  downforce_right:
    pos: 3514
    type: s4
    doc: Downforce, right-hand value, shown in decimal.
  downforce_left:
    pos: 3518
    type: s4
    doc: Downforce, left-hand value, shown in decimal.
  brake_balance:
    pos: 3522
    type: s2
    doc: Brake balance; 30 to 70 spans the slider (rear to front).
  ride_height:
    pos: 3526
    type: s2
    doc: Shock absorbers' ride height; -20 to +20 spans the slider.
  travel:
    pos: 3530
    type: s2
    doc: Shock absorbers' travel; -30 to +30 spans the slider.
  toe_in:
    pos: 3534
    type: s2
    doc: Steering toe-in; -5 to +5 spans the slider.
  stiffness:
    pos: 3544
    type: s4
    doc: Shock absorbers' stiffness, 16.16; 45875 (0.7) to 98304 (1.5) spans the slider.
  tire_pressure_right:
    pos: 3554
    type: s4
    doc: Tire pressure, right-hand value, shown in decimal.
  tire_pressure_left:
    pos: 3558
    type: s4
    doc: Tire pressure, left-hand value, shown in decimal.

  # Driver and car
  driver:
    pos: 3616
    type: str
    size: 8
    terminator: 0
    doc: Driver's name, 8 bytes.
  car:
    pos: 4568
    type: str
    size: 15
    terminator: 0
    doc: Car's name, 15 bytes; the last field of the file.

types:
  record:
    doc: One stored best time of the track.
    params:
      - id: index
        type: s4
        doc: 0 for place 1 to 7 for place 8.
    instances:
      place:
        value: index + 1
      name:
        value: _root.record_names[index]
      car:
        value: _root.record_cars[index]
      ticks:
        value: _root.record_times[index]
        doc: The time in 1/64 s.

enums:
  mirror_flag:
    0: not_mirrored
    1: mirrored
  travel_flag:
    0: forward
    1: backward
  on_off:
    0: "off"
    1: "on"
  ratio_step:
    # The adjustment's number times 65536, truncated toward zero; shown as
    # the label in doc. Any other stored value has no label.
    -32768: {id: minus_0_50, doc: "-0.50"}
    -29491: {id: minus_0_45, doc: "-0.45"}
    -26214: {id: minus_0_40, doc: "-0.40"}
    -22937: {id: minus_0_35, doc: "-0.35"}
    -19660: {id: minus_0_30, doc: "-0.30"}
    -16384: {id: minus_0_25, doc: "-0.25"}
    -13107: {id: minus_0_20, doc: "-0.20"}
    -9830: {id: minus_0_15, doc: "-0.15"}
    -6553: {id: minus_0_10, doc: "-0.10"}
    -3276: {id: minus_0_05, doc: "-0.05"}
    0: {id: zero, doc: "0.00"}
    3276: {id: plus_0_05, doc: "0.05"}
    6553: {id: plus_0_10, doc: "0.10"}
    9830: {id: plus_0_15, doc: "0.15"}
    13107: {id: plus_0_20, doc: "0.20"}
    16384: {id: plus_0_25, doc: "0.25"}
    19660: {id: plus_0_30, doc: "0.30"}
    22937: {id: plus_0_35, doc: "0.35"}
    26214: {id: plus_0_40, doc: "0.40"}
    29491: {id: plus_0_45, doc: "0.45"}
    32768: {id: plus_0_50, doc: "0.50"}
