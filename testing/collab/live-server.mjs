// A second, independent collaboration server for the live page tests: @hocuspocus/server on
// loopback, with @hocuspocus/provider as a second writer. It prints {"port": N} once it listens,
// then takes one JSON command per line on standard input and answers each with one JSON line.
//
// Tokens: "fixed-token" (alone, or followed by a blank and the room's epoch or "unknown") is
// accepted with the full scope, "readonly-token" likewise with a read-only scope; anything else is
// refused. The "scope" command makes every later authentication read-only, whatever its token, as
// when the writer's access changed on the service. A "convert" stateless message fills an empty document and is answered "live" in epoch 1,
// as the service does.
import * as Y from 'yjs'
import * as readline from 'node:readline'
import { Server } from '@hocuspocus/server'
import { HocuspocusProvider } from '@hocuspocus/provider'

const epoch = 1
const b64 = (bytes) => Buffer.from(bytes).toString('base64')
const bytes = (text) => new Uint8Array(Buffer.from(text ?? '', 'base64'))
const grantOf = (token) => (token ?? '').split(' ')[0]

let disconnects = 0
let everyoneReadOnly = false
const server = new Server({
  port: 0,
  address: '127.0.0.1',
  quiet: true,
  async onAuthenticate ({ token, connectionConfig }) {
    const grant = grantOf(token)
    if (grant === 'readonly-token' || (everyoneReadOnly && grant === 'fixed-token')) {
      connectionConfig.readOnly = true
      return
    }
    if (grant !== 'fixed-token') {
      throw new Error('not this grant')
    }
  },
  async onStateless ({ payload, document }) {
    const message = JSON.parse(payload)
    if (message.type !== 'convert') {
      return
    }
    if (document.getXmlFragment('page').length > 0) {
      document.broadcastStateless(JSON.stringify({ type: 'convert-refused' }))
      return
    }
    Y.applyUpdate(document, bytes(message.state))
    document.broadcastStateless(JSON.stringify({ type: 'live', epoch }))
  },
  async onDisconnect () {
    disconnects += 1
  }
})
await server.listen()

// The page as plain paragraphs: each top-level element's name and text.
const paragraphs = (doc) => doc.getXmlFragment('page').toArray().map((node) => ({
  type: node.nodeName ?? 'text',
  text: node instanceof Y.XmlElement
    ? node.toArray().filter((child) => child instanceof Y.XmlText).map((child) => child.toString()).join('')
    : node.toString()
}))

const document = (name) => {
  const found = server.hocuspocus.documents.get(name)
  if (!found) {
    throw new Error(`no document ${JSON.stringify(name)} among ${JSON.stringify([...server.hocuspocus.documents.keys()])}`)
  }
  return found
}

const writers = new Map()
const held = new Map()
const commands = {
  // A provider joins the room `name` and answers once it has synced (or was refused).
  join ({ writer, name, token }) {
    const doc = new Y.Doc()
    return new Promise((resolve) => {
      const provider = new HocuspocusProvider({
        url: `ws://127.0.0.1:${server.address.port}`,
        name,
        document: doc,
        token,
        onSynced: () => resolve({ synced: true }),
        onAuthenticationFailed: ({ reason }) => resolve({ refused: reason })
      })
      writers.set(writer, { doc, provider })
    })
  },
  // The writer's page, or the server's copy of the room's document.
  read ({ writer, name }) {
    return { paragraphs: paragraphs(writer ? writers.get(writer).doc : document(name)) }
  },
  // Inserts text into a paragraph's text at a UTF-16 offset, as a typing writer does.
  type ({ writer, paragraph, at, text }) {
    const element = writers.get(writer).doc.getXmlFragment('page').get(paragraph)
    const target = element.toArray().find((child) => child instanceof Y.XmlText)
    target.insert(at, text)
    return {}
  },
  // A new paragraph at the end of the page.
  append ({ writer, text }) {
    const fragment = writers.get(writer).doc.getXmlFragment('page')
    const paragraph = new Y.XmlElement('paragraph')
    const content = new Y.XmlText()
    content.insert(0, text)
    paragraph.insert(0, [content])
    fragment.push([paragraph])
    return {}
  },
  // A stateless message to every connection of the room; "saved" and "epoch" carry the snapshot
  // of the document as it stands.
  announce ({ name, type }) {
    const doc = document(name)
    const snapshot = b64(Y.encodeSnapshot(Y.snapshot(doc)))
    const messages = {
      saved: { type: 'saved', snapshot },
      epoch: { type: 'epoch', epoch, snapshot }
    }
    doc.broadcastStateless(JSON.stringify(messages[type]))
    return {}
  },
  // How long a connection opened from now on may stay silent before the server closes it.
  quiet ({ ms }) {
    server.hocuspocus.configuration.timeout = ms
    return {}
  },
  // Whether later authentications may only read.
  scope ({ readOnly }) {
    everyoneReadOnly = readOnly
    return {}
  },
  // Closes every socket to the room's document, as a server going away does. The document stays,
  // as the service keeps the page: without a connection of its own the server would forget it.
  async drop ({ name }) {
    if (!held.has(name)) {
      held.set(name, await server.hocuspocus.openDirectConnection(name))
    }
    document(name).connections.forEach((_clients, connection) => connection.webSocket.close(1001, 'going away'))
    return {}
  },
  connections ({ name }) {
    const doc = server.hocuspocus.documents.get(name)
    return { connections: doc ? doc.getConnectionsCount() : 0, disconnects }
  },
  leave ({ writer }) {
    writers.get(writer).provider.destroy()
    writers.delete(writer)
    return {}
  }
}

process.stdout.write(JSON.stringify({ port: server.address.port }) + '\n')
const lines = readline.createInterface({ input: process.stdin })
for await (const line of lines) {
  let answer
  try {
    const command = JSON.parse(line)
    answer = await commands[command.op](command)
  } catch (error) {
    answer = { error: String(error?.stack ?? error) }
  }
  process.stdout.write(JSON.stringify(answer) + '\n')
}
for (const { provider } of writers.values()) {
  provider.destroy()
}
for (const connection of held.values()) {
  await connection.disconnect()
}
await server.destroy()
process.exit(0)
