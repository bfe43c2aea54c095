// The independent peer of our shared-document implementation: yjs itself, driven over standard
// input and output, one JSON command per line, one JSON answer per line. Tests run the same edits
// here and in our C++ code and compare the bytes and the documents.
import * as Y from 'yjs'
import * as readline from 'node:readline'
import { readFileSync } from 'node:fs'
import { gunzipSync } from 'node:zlib'
import { ops } from './ops.mjs'

const docs = new Map()
const b64 = (bytes) => Buffer.from(bytes).toString('base64')
const bytes = (text) => new Uint8Array(Buffer.from(text ?? '', 'base64'))

const readDeleteSet = (decoder) => {
  const ds = Y.readDeleteSet(new Y.UpdateDecoderV1(decoder))
  const out = {}
  ds.clients.forEach((items, client) => { out[client] = items.map(i => [i.clock, i.len]) })
  return out
}

const commands = {
  new ({ doc, client, gc }) {
    const d = new Y.Doc({ gc: gc !== false })
    d.clientID = client
    docs.set(doc, d)
    return {}
  },
  tx ({ doc, ops: list }) {
    const d = docs.get(doc)
    let update = null
    const listener = (u) => { update = u }
    d.on('update', listener)
    d.transact(() => { for (const op of list) ops.run(d, op) })
    d.off('update', listener)
    return { update: update ? b64(update) : '' }
  },
  random ({ doc, seed, count, whole }) {
    const d = docs.get(doc)
    let update = null
    const listener = (u) => { update = u }
    d.on('update', listener)
    const done = []
    d.transact(() => { for (let i = 0; i < count; i++) done.push(ops.random(d, seed * 7919 + i, whole === true)) })
    d.off('update', listener)
    return { update: update ? b64(update) : '', ops: done }
  },
  // Applies an update; answers with the document's own tidy-up change, if taking it in made one.
  apply ({ doc, update }) {
    const d = docs.get(doc)
    const own = []
    const listener = (u, origin, _doc, transaction) => { if (transaction.local) own.push(u) }
    d.on('update', listener)
    Y.applyUpdate(d, bytes(update))
    d.off('update', listener)
    return { tidy: own.length ? b64(Y.mergeUpdates(own)) : '' }
  },
  dump ({ doc }) {
    return ops.dump(docs.get(doc))
  },
  state ({ doc, sv }) {
    const d = docs.get(doc)
    const target = sv === undefined ? undefined : bytes(sv)
    return {
      sv: b64(Y.encodeStateVector(d)),
      update: b64(Y.encodeStateAsUpdate(d, target)),
      snapshot: b64(Y.encodeSnapshot(Y.snapshot(d))),
      pending: d.store.pendingStructs !== null || d.store.pendingDs !== null
    }
  },
  // Reads structures that our side wrote.
  read ({ sv, snapshot, update }) {
    const out = {}
    if (sv !== undefined) {
      out.sv = Object.fromEntries(Y.decodeStateVector(bytes(sv)))
    }
    if (snapshot !== undefined) {
      const s = Y.decodeSnapshot(bytes(snapshot))
      out.snapshot = { sv: Object.fromEntries(s.sv), ds: {} }
      s.ds.clients.forEach((items, client) => { out.snapshot.ds[client] = items.map(i => [i.clock, i.len]) })
    }
    if (update !== undefined) {
      const decoded = Y.decodeUpdate(bytes(update))
      out.structs = decoded.structs.map(s => [s.id.client, s.id.clock, s.length, s.constructor.name])
      out.ds = {}
      decoded.ds.clients.forEach((items, client) => { out.ds[client] = items.map(i => [i.clock, i.len]) })
    }
    return out
  },
  // Replays an editing trace (gzipped JSON, positions in code points) into the text "t" of a new
  // document, one transaction per recorded one.
  trace ({ doc, client, path }) {
    const trace = JSON.parse(gunzipSync(readFileSync(path)).toString('utf8'))
    const d = new Y.Doc()
    d.clientID = client
    docs.set(doc, d)
    const text = d.getText('t')
    for (const txn of trace.txns) {
      d.transact(() => {
        for (const [pos, del, ins] of txn.patches) {
          if (del > 0) text.delete(pos, del)
          if (ins.length > 0) text.insert(pos, ins)
        }
      })
    }
    return { transactions: trace.txns.length, state: b64(Y.encodeStateAsUpdate(d)) }
  },
  merge ({ updates }) {
    return { update: b64(Y.mergeUpdates(updates.map(bytes))) }
  }
}

export { readDeleteSet }

const lines = readline.createInterface({ input: process.stdin })
lines.on('line', (line) => {
  let answer
  try {
    const command = JSON.parse(line)
    answer = commands[command.cmd](command)
  } catch (error) {
    answer = { error: String(error && error.stack ? error.stack : error) }
  }
  process.stdout.write(JSON.stringify(answer) + '\n')
})
