// The yjs side of the shared-document benchmark: replays an editing trace into a Y.Text, one
// transaction per recorded transaction, then encodes the document and decodes it into a new one.
// Prints the best of several runs as JSON (milliseconds).
//   node testing/collab/bench-yjs.mjs <trace.json.gz> [runs]
import * as Y from 'yjs'
import { readFileSync } from 'node:fs'
import { gunzipSync } from 'node:zlib'

const trace = JSON.parse(gunzipSync(readFileSync(process.argv[2])).toString('utf8'))
const runs = Number(process.argv[3] ?? 5)
const best = { apply: Infinity, encode: Infinity, decode: Infinity }
let size = 0
for (let run = 0; run < runs; run++) {
  let start = performance.now()
  const doc = new Y.Doc()
  doc.clientID = 1  // as on our side, so that both write the same bytes
  const text = doc.getText('text')
  for (const txn of trace.txns) {
    doc.transact(() => {
      for (const [pos, del, ins] of txn.patches) {
        if (del > 0) text.delete(pos, del)
        if (ins.length > 0) text.insert(pos, ins)
      }
    })
  }
  best.apply = Math.min(best.apply, performance.now() - start)
  if (text.toString() !== trace.endContent) throw new Error('the replay did not reach the end content')
  start = performance.now()
  const update = Y.encodeStateAsUpdate(doc)
  best.encode = Math.min(best.encode, performance.now() - start)
  size = update.length
  start = performance.now()
  const copy = new Y.Doc()
  Y.applyUpdate(copy, update)
  best.decode = Math.min(best.decode, performance.now() - start)
  if (copy.getText('text').toString() !== trace.endContent) throw new Error('the decoded copy differs')
}
console.log(JSON.stringify({ ...best, bytes: size, node: process.version }))
