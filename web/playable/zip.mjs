// A zip archive of one file, deflated: the form of the playable ad that networks take as a
// zip holding one index.html. Only what one entry needs: a local header with the data, the
// central directory's entry, and its end record (no zip64: the entry is far below 4 GB).
import zlib from "node:zlib";

// MS-DOS time and date, as zip headers keep them (local time, two-second steps, from 1980).
function dosTime(date) {
  const year = Math.max(1980, date.getFullYear());
  return {
    time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
    date: ((year - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
  };
}

export function zipOne(name, bytes, modified = new Date()) {
  const fileName = Buffer.from(name, "utf8");
  const data = zlib.deflateRawSync(bytes, { level: 9 });
  const crc = zlib.crc32(bytes);
  const { time, date } = dosTime(modified);
  const utf8Name = 0x0800;  // general purpose flag 11: the name is UTF-8
  const deflate = 8;

  const local = Buffer.alloc(30);
  local.writeUInt32LE(0x04034b50, 0);
  local.writeUInt16LE(20, 4);  // version needed: 2.0 (deflate)
  local.writeUInt16LE(utf8Name, 6);
  local.writeUInt16LE(deflate, 8);
  local.writeUInt16LE(time, 10);
  local.writeUInt16LE(date, 12);
  local.writeUInt32LE(crc, 14);
  local.writeUInt32LE(data.length, 18);
  local.writeUInt32LE(bytes.length, 22);
  local.writeUInt16LE(fileName.length, 26);
  local.writeUInt16LE(0, 28);  // no extra field

  const central = Buffer.alloc(46);
  central.writeUInt32LE(0x02014b50, 0);
  central.writeUInt16LE((3 << 8) | 20, 4);  // made by: Unix, zip 2.0
  central.writeUInt16LE(20, 6);
  central.writeUInt16LE(utf8Name, 8);
  central.writeUInt16LE(deflate, 10);
  central.writeUInt16LE(time, 12);
  central.writeUInt16LE(date, 14);
  central.writeUInt32LE(crc, 16);
  central.writeUInt32LE(data.length, 20);
  central.writeUInt32LE(bytes.length, 24);
  central.writeUInt16LE(fileName.length, 28);
  // extra field, comment, disk number, internal attributes: none
  central.writeUInt32LE((0o100644 << 16) >>> 0, 38);  // external attributes: a regular file, rw-r--r--
  central.writeUInt32LE(0, 42);  // where its local header starts

  const directoryStart = local.length + fileName.length + data.length;
  const directorySize = central.length + fileName.length;
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(1, 8);  // entries on this disk
  end.writeUInt16LE(1, 10);  // entries in all
  end.writeUInt32LE(directorySize, 12);
  end.writeUInt32LE(directoryStart, 16);

  return Buffer.concat([local, fileName, data, central, fileName, end]);
}
