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

// The fields the local header and the central directory's entry share, in the same order:
// version needed, flags, method, time, date, CRC, both sizes and the name's length.
function writeEntryFields(header, at, entry) {
  header.writeUInt16LE(20, at);  // version needed: 2.0 (deflate)
  header.writeUInt16LE(0x0800, at + 2);  // general purpose flag 11: the name is UTF-8
  header.writeUInt16LE(8, at + 4);  // deflate
  header.writeUInt16LE(entry.time, at + 6);
  header.writeUInt16LE(entry.date, at + 8);
  header.writeUInt32LE(entry.crc, at + 10);
  header.writeUInt32LE(entry.compressedSize, at + 14);
  header.writeUInt32LE(entry.size, at + 18);
  header.writeUInt16LE(entry.nameLength, at + 22);
}

export function zipOne(name, bytes, modified = new Date()) {
  const fileName = Buffer.from(name, "utf8");
  const data = zlib.deflateRawSync(bytes, { level: 9 });
  const entry = {
    ...dosTime(modified),
    crc: zlib.crc32(bytes),
    compressedSize: data.length,
    size: bytes.length,
    nameLength: fileName.length,
  };

  const local = Buffer.alloc(30);
  local.writeUInt32LE(0x04034b50, 0);
  writeEntryFields(local, 4, entry);
  local.writeUInt16LE(0, 28);  // no extra field

  const central = Buffer.alloc(46);
  central.writeUInt32LE(0x02014b50, 0);
  central.writeUInt16LE((3 << 8) | 20, 4);  // made by: Unix, zip 2.0
  writeEntryFields(central, 6, entry);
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
