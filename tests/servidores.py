#!/usr/bin/python3
"""Loopback peers for the network tests: an SMTP server (aiosmtpd), an FTP
server (pyftpdlib) and the web service (http.server), each on a port the
system chooses on 127.0.0.1. The first line on stdout is "PUERTO <n>" once the
server accepts connections; the server stops when stdin closes (the test that
started it ended).

  servidores.py smtp CARPETA USUARIO CLAVE [--tls CERT KEY] [--implicito] [--rechazar DIRECCION]
  servidores.py ftp CARPETA USUARIO CLAVE
  servidores.py http CARPETA USUARIO CLAVE [--ftp CARPETA_FTP]
  servidores.py leer MENSAJE.eml CARPETA   (decodes a stored message)

smtp writes each message to CARPETA/NNN.eml and its envelope to CARPETA/NNN.txt
(from, recipients, whether TLS carried it, the client port). http answers each POST
after checking Basic auth: lista_nube.php from CARPETA/lista.txt when present,
else from the .zip files of CARPETA_FTP; borra.php removes that file;
vgexporta.php from CARPETA/vgexporta.txt; every request is logged to
CARPETA/peticiones.txt as one line: path, decoded query (latin-1) as
key=value pairs, user agent, content type, body length, cache control.
"""
import asyncio
import logging
import warnings
import base64
import os
import ssl
import sys
import threading
import time
import urllib.parse


def esperar_stdin():
    try:
        while sys.stdin.buffer.read(1):
            pass
    except Exception:
        pass
    os._exit(0)


def anunciar(puerto):
    sys.stdout.write("PUERTO %d\n" % puerto)
    sys.stdout.flush()


def smtp(carpeta, usuario, clave, opciones):
    from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

    contexto = None
    if "--tls" in opciones:
        i = opciones.index("--tls")
        contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexto.load_cert_chain(opciones[i + 1], opciones[i + 2])
    implicito = "--implicito" in opciones
    rechazar = None
    if "--rechazar" in opciones:
        rechazar = opciones[opciones.index("--rechazar") + 1]
    contador = [0]

    class Manejador:
        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if rechazar and address == rechazar:
                return "550 5.1.1 Buzon inexistente"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            contador[0] += 1
            base = os.path.join(carpeta, "%03d" % contador[0])
            with open(base + ".eml", "wb") as f:
                f.write(envelope.original_content or envelope.content)
            tls = 1 if (session.ssl is not None or implicito) else 0
            with open(base + ".txt", "w") as f:
                f.write("from=%s\nrcpt=%s\ntls=%d\npeer=%s\n" % (
                    envelope.mail_from, ",".join(envelope.rcpt_tos), tls, session.peer[1]))
            return "250 Message accepted"

    def autenticar(server, session, envelope, mechanism, auth_data):
        if isinstance(auth_data, LoginPassword) and auth_data.login.decode() == usuario \
                and auth_data.password.decode() == clave:
            return AuthResult(success=True)
        return AuthResult(success=False, handled=False)

    def fabrica():
        return SMTP(Manejador(), authenticator=autenticar, auth_required=True,
                    auth_require_tls=contexto is not None and not implicito,
                    tls_context=None if implicito else contexto,
                    require_starttls=False, hostname="localhost")

    async def principal():
        loop = asyncio.get_running_loop()
        servidor = await loop.create_server(fabrica, "127.0.0.1", 0,
                                            ssl=contexto if implicito else None)
        anunciar(servidor.sockets[0].getsockname()[1])
        await asyncio.Event().wait()

    asyncio.run(principal())


def ftp(carpeta, usuario, clave, opciones):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    autorizador = DummyAuthorizer()
    autorizador.add_user(usuario, clave, carpeta, perm="elradfmwMT")
    manejador = FTPHandler
    manejador.authorizer = autorizador
    manejador.masquerade_address = None
    servidor = FTPServer(("127.0.0.1", 0), manejador)
    anunciar(servidor.socket.getsockname()[1])
    servidor.serve_forever()


def http(carpeta, usuario, clave, opciones):
    from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
    carpeta_ftp = None
    if "--ftp" in opciones:
        carpeta_ftp = opciones[opciones.index("--ftp") + 1]
    esperado = "Basic " + base64.b64encode(("%s:%s" % (usuario, clave)).encode()).decode()
    cerrojo = threading.Lock()

    def lista():
        propio = os.path.join(carpeta, "lista.txt")
        if os.path.exists(propio):
            with open(propio, "rb") as f:
                return f.read()
        texto = "LISTA_NUBE"
        if carpeta_ftp:
            for n in sorted(os.listdir(carpeta_ftp)):
                if n.endswith(".zip"):
                    t = time.strftime("%Y-%m-%d %H:%M:%S",
                                      time.localtime(os.path.getmtime(os.path.join(carpeta_ftp, n))))
                    texto += t + " --- /nube/" + n + "<br />"
        return texto.encode("latin-1")

    class Manejador(BaseHTTPRequestHandler):
        def log_message(self, *a):
            pass

        def do_POST(self):
            ruta, _, consulta = self.path.partition("?")
            largo = int(self.headers.get("Content-Length", "0") or 0)
            cuerpo = self.rfile.read(largo) if largo else b""
            pares = urllib.parse.parse_qsl(consulta, keep_blank_values=True, encoding="latin-1")
            with cerrojo:
                with open(os.path.join(carpeta, "peticiones.txt"), "a", encoding="utf-8") as f:
                    f.write("%s\t%s\t%s\t%s\t%d\t%s\t%s\n" % (
                        ruta, "&".join("%s=%s" % p for p in pares),
                        self.headers.get("User-Agent", ""), self.headers.get("Content-Type", ""),
                        len(cuerpo), self.headers.get("Cache-Control", ""),
                        "auth" if self.headers.get("Authorization") == esperado else "noauth"))
            if self.headers.get("Authorization") != esperado:
                self.send_response(401)
                self.send_header("WWW-Authenticate", 'Basic realm="servicio"')
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            nombre = os.path.basename(ruta)
            respuesta = b"OK"
            if nombre == "lista_nube.php":
                respuesta = lista()
            elif nombre == "borra.php" and carpeta_ftp:
                fichero = dict(pares).get("fichero", "")
                destino = os.path.join(carpeta_ftp, os.path.basename(fichero))
                if fichero and os.path.exists(destino):
                    os.remove(destino)
            else:
                propio = os.path.join(carpeta, nombre.replace(".php", ".txt"))
                if os.path.exists(propio):
                    with open(propio, "rb") as f:
                        respuesta = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=iso-8859-1")
            self.send_header("Content-Length", str(len(respuesta)))
            self.end_headers()
            self.wfile.write(respuesta)

    servidor = ThreadingHTTPServer(("127.0.0.1", 0), Manejador)
    anunciar(servidor.server_address[1])
    servidor.serve_forever()


def leer(eml, carpeta):
    """Decodes a stored message: asunto.txt, de.txt, para.txt, cuerpo.txt and
    each attachment under its own name in CARPETA (adjuntos.txt lists them)."""
    import email
    from email import policy
    with open(eml, "rb") as f:
        m = email.message_from_binary_file(f, policy=policy.default)
    os.makedirs(carpeta, exist_ok=True)
    def escribir(nombre, texto):
        with open(os.path.join(carpeta, nombre), "w", encoding="utf-8") as f:
            f.write(texto)
    escribir("asunto.txt", str(m["Subject"] or ""))
    escribir("de.txt", str(m["From"] or ""))
    escribir("para.txt", str(m["To"] or ""))
    cuerpo = m.get_body(preferencelist=("plain",))
    texto = cuerpo.get_content() if cuerpo is not None else ""
    escribir("cuerpo.txt", texto.replace("\r\n", "\n"))
    nombres = []
    for parte in m.iter_attachments():
        nombre = parte.get_filename()
        nombres.append(nombre)
        with open(os.path.join(carpeta, nombre), "wb") as f:
            f.write(parte.get_payload(decode=True))
    escribir("adjuntos.txt", "\n".join(nombres))


def main():
    if sys.argv[1] == "leer":
        leer(sys.argv[2], sys.argv[3])
        return
    tipo, carpeta, usuario, clave = sys.argv[1:5]
    opciones = sys.argv[5:]
    # The peers' own warnings and tracebacks of refused handshakes are noise here.
    warnings.filterwarnings("ignore")
    logging.disable(logging.CRITICAL)
    threading.Thread(target=esperar_stdin, daemon=True).start()
    {"smtp": smtp, "ftp": ftp, "http": http}[tipo](carpeta, usuario, clave, opciones)


if __name__ == "__main__":
    main()
