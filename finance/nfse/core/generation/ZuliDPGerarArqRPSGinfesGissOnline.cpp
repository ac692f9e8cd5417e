/*
 * Builds a batch of service RPS as a tree of named nodes, writes it out as XML, saves it, and
 * signs and sends it to the Ginfes service when the run asks for that. Executar loads the notes,
 * has GerarRps add one RPS for each note that has items, and turns the tree into text only when no
 * problem was reported. The text then waits in FLoteXml for GravarLote, GerarSemEnvio or
 * GerarNFSE, which run after the note sources are released. The queries by lot and by RPS reuse
 * the same tree and writer, and read their office from FCtx, so it must be set before them. The
 * readers at the end turn the service's replies into a TRetornoWS.
 */
#include "ZuliDPGerarArqRPSGinfesGissOnline.h"

#include <platform/arquivo_seguro.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/inscricao.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/nfse_sistema.h>
#include <platform/registry.h>
#include <platform/settings.h>
#include <platform/text.h>
#include <platform/xml.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include "ZuliGerarArqRPSProprio.h"
#include "ZuliWsdlGinfes.h"
#include "ZuliNfseClasses.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
namespace rps = zuli::rps;

namespace zuli::rps {

// Gives the first child with this name and creates an empty one when there is none, so repeated
// calls keep to a single node. Where repeats are wanted, as with the Rps entries of a batch,
// Adicionar is the one to use.
NoGinfes& NoGinfes::Filho(const QString& n) {
  for (NoGinfes& f : filhos)
    if (f.nome == n) return f;
  return Adicionar(n);
}

// Appends without looking for an equal name. The order of the calls is the order of the elements
// in the XML, so moving a call moves the element, and a schema that fixes the sequence would
// refuse the result.
NoGinfes& NoGinfes::Adicionar(const QString& n, const QString& t) {
  filhos.append({n, t, {}});
  return filhos.last();
}

// A node counts as empty when its text is blank and every node below it is empty too. A Contato
// holding a blank Telefone and a blank Email is therefore empty as a whole, while a value of
// "0.00" is not. Callers lean on this: they add optional fields unconditionally and let Escrever
// drop the blank ones.
bool NoGinfes::Vazio() const {
  if (!texto.trimmed().isEmpty()) return false;
  for (const NoGinfes& f : filhos)
    if (!f.Vazio()) return false;
  return true;
}

// Adds the first run of elements of the Valores group, in the order they must appear. GerarRps
// appends ValorIss and the rest right after it, so nothing may be added to the node in between.
// The prefix comes from the caller and goes in front of every name.
void AdicionarValoresRetidos(NoGinfes& valores, const QString& prefixo, const ValoresNota& v) {
  const auto dec2 = [&](const char* nome, const Decimal& valor) {
    valores.Adicionar(prefixo + QString::fromLatin1(nome), IntFormatFloat(valor, 2));
  };
  dec2("ValorServicos", v.servicos);
  dec2("ValorPis", v.pis);
  dec2("ValorCofins", v.cofins);
  dec2("ValorInss", v.inss);
  dec2("ValorIr", v.ir);
  dec2("ValorCsll", v.csll);
  // Only a withheld amount above zero gives "1". Zero gives "2", so the element is present either
  // way.
  valores.Adicionar(prefixo + QStringLiteral("IssRetido"),
                    v.retido > Decimal() ? QStringLiteral("1") : QStringLiteral("2"));
}

// Turns the formatted code into one without its dot and puts at most one zero in front when it is
// shorter than four characters. If the formatter gives "1.07", the dot goes, "107" has three
// characters, and the result is "0107"; "14.01" becomes "1401" and needs no zero.
QString ItemListaServicoGinfes(const QString& codigo) {
  QString c = FormatarCodigoMunicipal(codigo.trimmed());
  const qsizetype ponto = c.indexOf(u'.');
  if (ponto >= 0) c.remove(ponto, 1);
  c = c.trimmed();
  if (c.length() < 4) c.prepend(u'0');
  return c;
}

// A blank number, or one made of zeros, stands for an address without a number and becomes "SN".
// The element is thus never dropped as empty.
QString NumeroEnderecoGinfes(const QString& numero) {
  const QString n = numero.trimmed();
  if (n.isEmpty() || EhZeros(n)) return QStringLiteral("SN");
  return n;
}

// An empty phone stays empty so that its element is left out; padding it would send eight zeros as
// if they were a number. A shorter one is filled on the left: "1234567" becomes "01234567".
QString TelefoneGinfes(const QString& ddd, const QString& numero) {
  QString fone = TelefoneNoEsquema(ddd, numero);
  if (fone.isEmpty()) return fone;
  return fone.size() < 8 ? Nutil::PreencherEsquerda(fone, 8, u'0') : fone;
}

}  // namespace zuli::rps

namespace {

// These prefixes mark, inside the tree, which namespace a node belongs to: "p:" for the request's
// own elements, "p1:" for the shared types. They must stay equal to the prefixes bound with
// writeNamespace, because AssinarTagXML is given tag names such as "p:LoteRps" and looks at the
// written text.
const QString Ns2 = QStringLiteral("p:");
const QString Ns1 = QStringLiteral("p1:");
const QString PrefixoEnvio = QStringLiteral("GINFES_ENVIAR_LOTE_RPS_ENVIO");
const QString PrefixoAssinado = QStringLiteral("GINFES_ENVIAR_LOTE_RPS_ENVIO_ASSINADO");
const QString PrefixoResposta = QStringLiteral("GINFES_ENVIAR_LOTE_RPS_RESPOSTA");
// Relative to the folder of the NfseSchemasPasta setting; Schema() joins the two.
const QString SchemaEnvio = QStringLiteral("GINFES/servico_enviar_lote_rps_envio_v03.xsd");

// Writes a node and what is below it, depth first, and skips empty nodes with their whole branch.
// Both namespaces have to be declared on the writer beforehand, otherwise QXmlStreamWriter makes
// up prefixes of its own and the tag to be signed no longer has the expected name.
void Escrever(QXmlStreamWriter& w, const rps::NoGinfes& no, const QString& nsEnvio, const QString& nsTipos) {
  if (no.Vazio()) return;
  const bool tipos = no.nome.startsWith(Ns1);
  // Cuts off the marker only, as the writer puts the real prefix back: "p1:Numero" loses three
  // characters, "p:LoteRps" two. A name carrying neither marker would lose its first two letters.
  const QString local = no.nome.mid(tipos ? Ns1.size() : Ns2.size());
  w.writeStartElement(tipos ? nsTipos : nsEnvio, local);
  // The attribute has to follow the start element directly, before any text or child; the writer
  // accepts none later.
  if (no.nome == Ns2 + QStringLiteral("LoteRps")) w.writeAttribute(QStringLiteral("Id"), QStringLiteral("Lote1"));
  // Children take precedence: a node that has both children and text is written without its text.
  if (no.filhos.isEmpty())
    w.writeCharacters(no.texto);
  else
    for (const rps::NoGinfes& f : no.filhos) Escrever(w, f, nsEnvio, nsTipos);
  w.writeEndElement();
}

// Put in front only when a file is saved, where the bytes really are ISO-8859-1. The XML kept in
// memory, signed and handed to the service has no declaration.
QString Declaracao() { return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"); }

QString Limpo(QString texto) { return Nutil::LimparString(texto); }

// A note has one complement at most (its key), and both come in the notes'
// order: the row after the last one found is tried before a search from the
// first, which made a batch's cost grow with the square of its notes.
bool AcharComplemento(Dataset& complem, int& proxima, const QString& serie, qint64 numero) {
  // Kept so that a wrong guess puts the cursor back where it was.
  const int antes = complem.recNo();
  // The guess counts rows from 1 and is skipped once it is past the end. With complements for
  // notes 10 and 12 only, note 10 matches row 1 and the guess moves to 2; note 11 finds 12 there,
  // searches in vain and leaves the guess alone; note 12 then matches row 2 at once.
  if (proxima >= 1 && proxima <= complem.recordCount()) {
    complem.setRecNo(proxima);
    if (complem.field(QStringLiteral("NUMERONS")).asInteger() == numero &&
        complem.field(QStringLiteral("SERIENS")).asString() == serie) {
      ++proxima;
      return true;
    }
    complem.setRecNo(antes);
  }
  // On false the cursor does not stand on a complement of this note, so the caller must go by the
  // result and not read the row.
  if (!complem.Locate(QStringLiteral("SERIENS;NUMERONS"), {serie, numero}, 0)) return false;
  proxima = complem.recNo() + 1;
  return true;
}

}  // namespace

TZuliDPGerarArqRPSGinfesGissOnline::TZuliDPGerarArqRPSGinfesGissOnline() = default;
TZuliDPGerarArqRPSGinfesGissOnline::~TZuliDPGerarArqRPSGinfesGissOnline() = default;

// Warns and marks the whole batch as failed, but does not stop. The remaining checks and notes
// still run, so one run lists every problem it finds, and Executar then refuses to write the
// batch.
void TZuliDPGerarArqRPSGinfesGissOnline::ProblemaNota(const QString& texto) {
  MsgTree(TnTipoMensagem::ntMsgAviso, texto);
  FCtx.FOcorreramErros = true;
}

QString TZuliDPGerarArqRPSGinfesGissOnline::Texto(rps::NoGinfes& pai, const QString& nome, const QString& valor) {
  // The batch is ISO-8859-1: a character it cannot carry is the note's
  // problem, never a silent "?" in the municipality's record.
  for (const QChar c : valor)
    if (c.unicode() > 0xFF && !FLatin1Relatado) {
      // One report for each note is enough: GerarRps clears the flag when it starts a note. A
      // letter such as "ç" (U+00E7) fits and passes, an en dash (U+2013) is reported.
      FLatin1Relatado = true;
      // The user sees the field without its marker: "p1:Bairro" is reported as "Bairro".
      RelatarProblemaGeracaoRPS(
          Vdconsts::text("ZuliSRpsGinfesForaLatin1", nome.mid(nome.indexOf(u':') + 1), QString(c)), true);
      break;
    }
  pai.Adicionar(nome, valor);
  return valor;
}

// An empty result means that no schema folder is set, and the callers then skip the validation
// instead of failing.
QString TZuliDPGerarArqRPSGinfesGissOnline::Schema(const QString& arquivo) const {
  const QString pasta = Settings::current().value(QStringLiteral("NfseSchemasPasta")).toString().trimmed();
  return pasta.isEmpty() ? QString() : Nutilarquivo::JuntarCaminho(pasta, arquivo);
}

// Saves FLoteXml and, when given, its signed copy in a single GravarTodos call. The caller passes
// null when there is no signed copy; semEnvio only decides whether the user is told where that
// copy was put.
void TZuliDPGerarArqRPSGinfesGissOnline::GravarLote(const QString* assinado, bool semEnvio) {
  QList<QPair<QString, QByteArray>> arquivos{
      {rps::CriarNomeArquivoXML(FCtx, PrefixoEnvio, true), toLatin1Strict(Declaracao() + FLoteXml)}};
  if (assinado)
    arquivos.append({rps::CriarNomeArquivoXML(FCtx, PrefixoAssinado, true), toLatin1Strict(Declaracao() + *assinado)});
  QString falhou;
  try {
    ArquivoSeguro::GravarTodos(arquivos, &falhou);
  } catch (const Error& e) {
    // Thrown on with the name of the file that failed. The stored paths, the message and the lot
    // record below are then not reached, and in EnviarLoteRPS neither is the sending.
    throw Error(Vdconsts::text("ZuliSRpsGinfesNaoGravou", falhou, e.mensagem()));
  }
  // The unsigned file is always first. The last entry is the signed one only when a copy was
  // given, hence the test before FPathArquivoAssinado is set.
  FPathArquivoGerado = arquivos.front().first;
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", FPathArquivoGerado));
  if (assinado) FPathArquivoAssinado = arquivos.back().first;
  if (assinado && semEnvio)
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsWsLoteAssinadoGuardado", FPathArquivoAssinado));
  // Recorded last, so that a lot counts as written only when its files are on disk.
  rps::GravaLoteBanco(FCtx);
}

// Runs in two stages. The first, inside the block, loads the notes, builds and validates the XML
// and leaves it in FLoteXml; the second saves, signs or sends it. gerado links the two, and
// without it nothing of the second stage happens.
void TZuliDPGerarArqRPSGinfesGissOnline::Executar() {
  TZuliGerarArqRPS::Executar();
  ValidarCarregarParametros();
  // The results of an earlier run on this object are cleared here, or a past error or count would
  // decide the fate of this batch.
  FCtx.FNumeroLote = QString::number(FCtx.FParLote);
  FCtx.FOcorreramErros = false;
  FPathArquivoGerado.clear();
  FPathArquivoAssinado.clear();
  FQtdeRps = 0;
  if (FCtx.FSistemaNFSe == SistemaNFSe::Nenhum) FCtx.FSistemaNFSe = PegarSistemaNFSeEscritorio(FCtx.FParCodigoEscrit);
  bool gerado = false;
  {
    // Lives to the end of the block, early returns included. The cursors are read inside it, and
    // the slower signing and sending come after it.
    const rps::FontesCarregadas fontes(FCtx);
    CarregarDadosRps();
    // Leaves before the lot is recorded, as there was no note to build a batch from.
    if (FCtx.curCFGESCRITORIO->isEmpty()) {
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsAbrasfSemNotas"));
      return;
    }
    CarregarCfgEscritorio();
    CarregarDadosComplemento();
    FCfgNfse = TnUtilNFSE::PegarCfgNfsePorEscrit(FCtx.FParCodigoEscrit);
    if (!FCfgNfse) throw Error(Vdconsts::text("ZuliSRpsObjSemCfgNfse", FCtx.FParCodigoEscrit));
    FNsEnvio = FCfgNfse->ExtrairURLDaCfgNfse(QStringLiteral("NsEnviarLoteRpsEnvio"), true).trimmed();
    FNsTipos = FCfgNfse->ExtrairURLDaCfgNfse(QStringLiteral("NsTipos"), true).trimmed();

    Dataset& notas = *FCtx.curCFGESCRITORIO;
    // The provider's data is taken from the first row and used for the whole batch, so the cursor
    // must stand there before the fields are read.
    notas.first();
    // Zeros lost in storage are put back: a number of 13 digits gets one zero in front.
    FCnpjPrestador = Nutil::PreencherEsquerda(rps::PegarInscrFederalEscrit(FCtx), 14, u'0');
    const Field& im = rps::Campo(&notas, FCtx.ixINSCRMUNICESTAB, "ixINSCRMUNICESTAB");
    // Without the municipal registration no RPS can be identified, so the run ends before any note
    // is examined.
    if (im.isNull() || im.asString().trimmed().isEmpty()) {
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsGinfesSemInscrMunic"));
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsGinfesLoteNaoGerado"));
      return;
    }
    // Passing through an integer drops leading zeros: "00123" is sent as "123". The same text goes
    // into the batch header and into each RPS, so the two always agree.
    FInscrMunicPrestador = QString::number(Nutil::LimparStrToInteger(im.asString()));

    rps::NoGinfes raiz{Ns2 + QStringLiteral("EnviarLoteRpsEnvio"), {}, {}};
    rps::NoGinfes& lote = raiz.Adicionar(Ns2 + QStringLiteral("LoteRps"));
    lote.Adicionar(Ns1 + QStringLiteral("NumeroLote"), QString::number(FCtx.FParLote));
    lote.Adicionar(Ns1 + QStringLiteral("Cnpj"), FCnpjPrestador);
    lote.Adicionar(Ns1 + QStringLiteral("InscricaoMunicipal"), FInscrMunicPrestador);
    rps::NoGinfes& quantidade = lote.Adicionar(Ns1 + QStringLiteral("QuantidadeRps"));
    rps::NoGinfes& lista = lote.Adicionar(Ns1 + QStringLiteral("ListaRps"));
    Dataset& complem = *FCtx.curSERVICONOTACOMPLEM;
    int proximoComplemento = 1;
    for (notas.first(); !notas.eof(); notas.next()) {
      // The pair it returns is the key used to look for the complement, and the item check below
      // concerns this same note.
      const auto [serie, numero] = CarregarNotaAtual();
      // Cancelling an invoice takes its items: it has no place in the batch.
      if (FCtx.curSERVICONOTAITEM->isEmpty()) continue;
      GerarRps(lista, AcharComplemento(complem, proximoComplemento, serie, numero));
    }

    // Tested before the errors. Notes without items are skipped and not counted, so zero means
    // that nothing was left to send; notes with problems are counted all the same.
    if (FQtdeRps == 0) {
      // An empty batch is not sent: the municipality would only refuse it.
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsAbrasfTodosCancelados"));
    } else if (FCtx.FOcorreramErros) {
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsGinfesLoteNaoGerado"));
    } else {
      quantidade.texto = QString::number(FQtdeRps);
      QString corpo;
      {
        // The inner scope ends the writer before corpo is read. The namespaces are declared ahead
        // of the first element so that both land on the root.
        QXmlStreamWriter w(&corpo);
        w.writeNamespace(FNsEnvio, QStringLiteral("p"));
        w.writeNamespace(FNsTipos, QStringLiteral("p1"));
        Escrever(w, raiz, FNsEnvio, FNsTipos);
      }
      const QString xsd = Schema(SchemaEnvio);
      // Only the first schema error is shown. This checks the unsigned text; GerarSemEnvio checks
      // again after signing.
      const QStringList erros = xsd.isEmpty() ? QStringList() : ValidarXmlSchema(corpo, xsd);
      if (!erros.isEmpty()) {
        MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsAbrasfForaDoSchema", erros.first()));
        MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsGinfesLoteNaoGerado"));
      } else {
        // Written with its signed copy, when it has one, below.
        FLoteXml = corpo;
        gerado = true;
      }
    }
    // The office's last lot, also when the checks kept the batch from being
    // written; a batch built keeps it once its files are written.
    if (!gerado) rps::GravaLoteBanco(FCtx);
  }
  if (!gerado) return;
  // Cancellation comes first, whatever the send option says: such a batch is only saved, neither
  // signed nor sent.
  if (FCtx.FParCancelamento != 0)
    GravarLote(nullptr, false);
  else if (FCtx.FIgnorarEnvio)
    GerarSemEnvio();
  else
    GerarNFSE();
}

// Gives the municipal code of the note's service, or an empty text with servicoSemCodigo naming
// the service for the message. The rate found along the way is dropped, because GerarRps takes its
// rate from PegarAliquota.
QString TZuliDPGerarArqRPSGinfesGissOnline::ProcurarItemListaServico(QString& servicoSemCodigo) {
  Decimal aliquota;
  return rps::ProcurarCodigoMunicipal(FCtx, servicoSemCodigo, aliquota);
}

// Adds one complete Rps to the list from the current rows of the cursors. No check returns early;
// a note with problems is built too, and the mark left by ProblemaNota keeps the batch from being
// used.
void TZuliDPGerarArqRPSGinfesGissOnline::GerarRps(rps::NoGinfes& lista, bool temComplemento) {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
  const auto campo = [&](int ix, const char* cache) -> const Field& { return rps::Campo(nota, ix, cache); };
  // Reads the current complement row, which belongs to this note only when temComplemento is true.
  // Every use therefore has to stand behind that flag.
  const auto compl_ = [&](int ix, const char* cache) { return rps::Campo(complem, ix, cache).asString().trimmed(); };
  FLatin1Relatado = false;
  const qint64 cliente = campo(FCtx.ixCODIGOCLIENTE, "ixCODIGOCLIENTE").asInteger();

  // The client: every check is made, the RPS is built all the same.
  const QString docGuardado = campo(FCtx.ixTOMADOR_DOC, "ixTOMADOR_DOC").asString();
  // The checks and the XML use the cleaned document, while the message quotes the stored one,
  // which is what the user has to correct. It passes when either of the two validations accepts
  // it.
  const QString doc = Nutil::LimparStrToAlphaNumeric(docGuardado);
  if (!Nutil::ValidarInscrFederal(0, doc) && !Nutil::ValidarInscrFederal(1, doc))
    ProblemaNota(Vdconsts::text("ZuliSRpsGinfesCpfCnpj", cliente, docGuardado));
  const Field& razao = campo(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO");
  if (razao.isNull()) ProblemaNota(Vdconsts::text("ZuliSRpsGinfesRazao", cliente, razao.asString()));
  const QString cepGuardado = campo(FCtx.ixCEPENDERCLIENTE, "ixCEPENDERCLIENTE").asString();
  // An empty result means that the stored value cannot be brought into the schema's form.
  const QString cep = rps::CepNoEsquema(cepGuardado);
  if (cep.isEmpty()) ProblemaNota(Vdconsts::text("ZuliSRpsGinfesCep", cliente, cepGuardado));
  const QString lograd = campo(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE").asString();
  if (lograd.trimmed().isEmpty()) ProblemaNota(Vdconsts::text("ZuliSRpsGinfesLogradouro", cliente, lograd));
  const QString bairro = campo(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE").asString();
  if (bairro.trimmed().isEmpty()) ProblemaNota(Vdconsts::text("ZuliSRpsGinfesBairro", cliente, bairro));

  QString servicoSemCodigo;
  const QString codigoLista = ProcurarItemListaServico(servicoSemCodigo);
  // The note's values, alike on every item row.
  const rps::ValoresNota valoresNota = rps::LerValoresNota(FCtx);
  // The names follow the order of the fields in ValoresNota; a field added or moved there shifts
  // them here.
  const auto& [servicos, pis, cofins, inss, ir, csll, iss, retido] = valoresNota;
  // Each note takes its own client's exception rate, never an earlier one's.
  const Decimal aliquota = rps::PegarAliquota(FCtx).divide(Decimal(100), 4, Rounding::HalfAwayFromZero);
  // Only withheld ISS reduces the net amount, not iss. Services of 1000.00 with PIS 6.50, COFINS
  // 30.00, IR 15.00, CSLL 10.00 and withheld ISS of 50.00 leave 888.50.
  const Decimal liquido = servicos - pis - cofins - inss - ir - csll - retido;

  const qint64 numero = campo(FCtx.ixNUMERONS, "ixNUMERONS").asInteger();
  if (campo(FCtx.ixVALORBRUTO, "ixVALORBRUTO").asDecimal() <= Decimal())
    ProblemaNota(Vdconsts::text("ZuliSRpsGinfesValorZero", numero));
  // servicoSemCodigo was filled by the lookup above, so the message can name the service that
  // lacks a code.
  if (codigoLista.isEmpty()) ProblemaNota(Vdconsts::text("ZuliSRpsGinfesSemCodigoMunicipal", servicoSemCodigo));

  rps::NoGinfes& inf = lista.Adicionar(Ns1 + QStringLiteral("Rps")).Adicionar(Ns1 + QStringLiteral("InfRps"));
  rps::NoGinfes& id = inf.Adicionar(Ns1 + QStringLiteral("IdentificacaoRps"));
  id.Adicionar(Ns1 + QStringLiteral("Numero"), QString::number(numero));
  Texto(id, Ns1 + QStringLiteral("Serie"), campo(FCtx.ixSERIENS, "ixSERIENS").asString().trimmed());
  // The query by RPS sends the same fixed type, so that number, series and type identify there
  // what was sent here.
  id.Adicionar(Ns1 + QStringLiteral("Tipo"), QStringLiteral("1"));
  inf.Adicionar(
      Ns1 + QStringLiteral("DataEmissao"),
      campo(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
  // Whatever is not exactly "1", blank included, becomes "2", so the two yes-or-no elements are
  // never left empty.
  const auto umOuDois = [](const QString& v) { return v == QLatin1String("1") ? v : QStringLiteral("2"); };
  // Without a complement these four elements are left out altogether; no default is made up for
  // them.
  if (temComplemento) {
    inf.Adicionar(Ns1 + QStringLiteral("NaturezaOperacao"),
                  compl_(FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO"));
    inf.Adicionar(Ns1 + QStringLiteral("RegimeEspecialTributacao"),
                  zuli::nfse::RegimeEspecialNoEsquema(
                      compl_(FCtx.ixComplemREGIMEESPECIALTRIBUTACAO, "ixComplemREGIMEESPECIALTRIBUTACAO")));
    inf.Adicionar(Ns1 + QStringLiteral("OptanteSimplesNacional"),
                  umOuDois(compl_(FCtx.ixComplemOPTANTESIMPLESNACIONAL, "ixComplemOPTANTESIMPLESNACIONAL")));
    inf.Adicionar(Ns1 + QStringLiteral("IncentivadorCultural"),
                  umOuDois(compl_(FCtx.ixComplemINCENTIVADORCULTURAL, "ixComplemINCENTIVADORCULTURAL")));
  }
  // Operation "0" gives status "1"; any other value, blank included, gives "2".
  inf.Adicionar(Ns1 + QStringLiteral("Status"),
                campo(FCtx.ixOPERACAO, "ixOPERACAO").asString().trimmed() == QLatin1String("0") ? QStringLiteral("1")
                                                                                                : QStringLiteral("2"));
  if (temComplemento && compl_(FCtx.ixComplemRPSSUBSTITUIDO, "ixComplemRPSSUBSTITUIDO") == QLatin1String("1")) {
    rps::NoGinfes& sub = inf.Adicionar(Ns1 + QStringLiteral("RpsSubstituido"));
    sub.Adicionar(Ns1 + QStringLiteral("Numero"),
                  compl_(FCtx.ixComplemNUMERORPSSUBSTITUIDO, "ixComplemNUMERORPSSUBSTITUIDO"));
    sub.Adicionar(Ns1 + QStringLiteral("Serie"),
                  compl_(FCtx.ixComplemSERIERPSSUBSTITUIDO, "ixComplemSERIERPSSUBSTITUIDO"));
    sub.Adicionar(Ns1 + QStringLiteral("Tipo"),
                  compl_(FCtx.ixComplemTIPORPSSUBSTITUIDO, "ixComplemTIPORPSSUBSTITUIDO"));
  }
  rps::NoGinfes& servico = inf.Adicionar(Ns1 + QStringLiteral("Servico"));
  rps::NoGinfes& valores = servico.Adicionar(Ns1 + QStringLiteral("Valores"));
  const auto dec2 = [&](const char* nome, const Decimal& v) {
    valores.Adicionar(Ns1 + QString::fromLatin1(nome), rps::IntFormatFloat(v, 2));
  };
  rps::AdicionarValoresRetidos(valores, Ns1, valoresNota);
  // Carries the whole ISS, withheld or not. With iss 0.00 and 50.00 withheld, both this and
  // ValorIssRetido are 50.00.
  dec2("ValorIss", iss + retido);
  dec2("ValorIssRetido", retido);
  dec2("BaseCalculo", servicos);
  // A fraction, not a percentage, with four places: a rate of 2.5 is sent as 0.0250, and 2.125
  // gives 0.02125, rounded away from zero to 0.0213.
  valores.Adicionar(Ns1 + QStringLiteral("Aliquota"), rps::IntFormatFloat(aliquota, 4));
  dec2("ValorLiquidoNfse", liquido);
  // An empty code leaves the element out. That never reaches a saved batch, as the missing code
  // was already reported above.
  servico.Adicionar(Ns1 + QStringLiteral("ItemListaServico"),
                    codigoLista.isEmpty() ? QString() : rps::ItemListaServicoGinfes(codigoLista));
  if (temComplemento)
    Texto(servico, Ns1 + QStringLiteral("CodigoTributacaoMunicipio"),
          compl_(FCtx.ixComplemCODIGOTRIBMUNICSERVICO, "ixComplemCODIGOTRIBMUNICSERVICO"));
  Texto(servico, Ns1 + QStringLiteral("Discriminacao"),
        rps::VerificarTamanho(FCtx, rps::MontarDiscriminacao(FCtx), 2000, "Discriminacao"));
  servico.Adicionar(Ns1 + QStringLiteral("CodigoMunicipio"),
                    rps::PegarCodigoIbgePrestacaoServico(FCtx, temComplemento));

  rps::NoGinfes& prestador = inf.Adicionar(Ns1 + QStringLiteral("Prestador"));
  prestador.Adicionar(Ns1 + QStringLiteral("Cnpj"), FCnpjPrestador);
  prestador.Adicionar(Ns1 + QStringLiteral("InscricaoMunicipal"), FInscrMunicPrestador);

  rps::NoGinfes& tomador = inf.Adicionar(Ns1 + QStringLiteral("Tomador"));
  rps::NoGinfes& idTomador = tomador.Adicionar(Ns1 + QStringLiteral("IdentificacaoTomador"));
  // The element is chosen by the registered type, not by the length of the document.
  const bool cnpj = campo(FCtx.ixTIPOINSCR, "ixTIPOINSCR").asInteger() == 2;
  idTomador.Adicionar(Ns1 + QStringLiteral("CpfCnpj"))
      .Adicionar(Ns1 + (cnpj ? QStringLiteral("Cnpj") : QStringLiteral("Cpf")), doc);
  // "0" is the sources' word for a client without municipal registration.
  const QString imTomador = campo(FCtx.ixINSCRMUNIC, "ixINSCRMUNIC").asString().trimmed();
  // Emptied rather than sent as "0", so that Escrever leaves the element out.
  Texto(idTomador, Ns1 + QStringLiteral("InscricaoMunicipal"), rps::EhZeros(imTomador) ? QString() : imTomador);
  Texto(tomador, Ns1 + QStringLiteral("RazaoSocial"), rps::TextoNoEsquema(Limpo(razao.asString()), 60));
  rps::NoGinfes& endereco = tomador.Adicionar(Ns1 + QStringLiteral("Endereco"));
  // The two parts are joined before the limit is applied, so 125 holds for both together with the
  // space between them.
  Texto(endereco, Ns1 + QStringLiteral("Endereco"),
        rps::TextoNoEsquema(Limpo(lograd + u' ' + campo(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE").asString()), 125));
  Texto(endereco, Ns1 + QStringLiteral("Numero"),
        rps::VerificarTamanho(FCtx,
                              rps::NumeroEnderecoGinfes(campo(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE").asString()),
                              10, "Numero"));
  Texto(endereco, Ns1 + QStringLiteral("Complemento"),
        rps::TextoNoEsquema(Limpo(campo(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE").asString()), 60));
  Texto(endereco, Ns1 + QStringLiteral("Bairro"), rps::TextoNoEsquema(Limpo(bairro), 60));
  endereco.Adicionar(Ns1 + QStringLiteral("CodigoMunicipio"), rps::PegarCodigoIbgeTomador(FCtx));
  Texto(endereco, Ns1 + QStringLiteral("Uf"), campo(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO").asString().trimmed());
  endereco.Adicionar(Ns1 + QStringLiteral("Cep"), cep);
  // With neither phone nor e-mail, the whole Contato disappears from the XML.
  rps::NoGinfes& contato = tomador.Adicionar(Ns1 + QStringLiteral("Contato"));
  Texto(contato, Ns1 + QStringLiteral("Telefone"),
        rps::TelefoneGinfes(campo(FCtx.ixDDDFONECLIENTE, "ixDDDFONECLIENTE").asString().trimmed(),
                            campo(FCtx.ixNUMEROFONECLIENTE, "ixNUMEROFONECLIENTE").asString().trimmed()));
  Texto(contato, Ns1 + QStringLiteral("Email"),
        rps::TextoNoEsquema(campo(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE").asString(), 80));

  if (temComplemento && compl_(FCtx.ixComplemINTERMSERVICO, "ixComplemINTERMSERVICO") == QLatin1String("1")) {
    rps::NoGinfes& interm = inf.Adicionar(Ns1 + QStringLiteral("IntermediarioServico"));
    Texto(interm, Ns1 + QStringLiteral("RazaoSocial"),
          Limpo(compl_(FCtx.ixComplemRAZAOSOCIALINTERMSERVICO, "ixComplemRAZAOSOCIALINTERMSERVICO")));
    interm.Adicionar(Ns1 + QStringLiteral("CpfCnpj"))
        .Adicionar(Ns1 + QStringLiteral("Cnpj"),
                   compl_(FCtx.ixComplemDOCUMENTOINTERMSERVICO, "ixComplemDOCUMENTOINTERMSERVICO"));
    interm.Adicionar(Ns1 + QStringLiteral("InscricaoMunicipal"),
                     compl_(FCtx.ixComplemINSCRICAOMUNICINTERMSERVICO, "ixComplemINSCRICAOMUNICINTERMSERVICO"));
  }
  if (temComplemento && compl_(FCtx.ixComplemCONSTRUCAOCIVIL, "ixComplemCONSTRUCAOCIVIL") == QLatin1String("1")) {
    rps::NoGinfes& obra = inf.Adicionar(Ns1 + QStringLiteral("ConstrucaoCivil"));
    Texto(obra, Ns1 + QStringLiteral("CodigoObra"),
          compl_(FCtx.ixComplemCODIGOOBRACONTRUCAOCIVIL, "ixComplemCODIGOOBRACONTRUCAOCIVIL"));
    Texto(obra, Ns1 + QStringLiteral("Art"), compl_(FCtx.ixComplemARTCONTRUCAOCIVIL, "ixComplemARTCONTRUCAOCIVIL"));
  }
  // Counted even when a problem was found; Executar uses the number for QuantidadeRps and to tell
  // an empty batch from a faulty one.
  ++FQtdeRps;
}

// ---- Transmission ------------------------------------------------------------

QString TZuliDPGerarArqRPSGinfesGissOnline::EscolherCertificado() {
  return GetCoDSAssinadorInstancia().EscolherCertificado(FCtx.FParCodigoEscrit);
}

// Changes the given XML in place. Whoever still needs the unsigned text has to pass a copy, as the
// callers do with FLoteXml.
void TZuliDPGerarArqRPSGinfesGissOnline::AssinarTagXML(QString& xml, const QString& nomeTag,
                                                       const QString& certificado) {
  TnUtilNFSE::AssinarTagXML(xml, nomeTag, certificado);
}

// An office without configuration gets a header with an empty namespace instead of an error. The
// value is escaped because it is placed inside an attribute, where a quote or "&" would break the
// header.
QString TZuliDPGerarArqRPSGinfesGissOnline::MontarCabecalho() {
  QString ns;
  if (const auto cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FCtx.FParCodigoEscrit))
    ns = cfg->ExtrairURLDaCfgNfse(QStringLiteral("NsCabecalho")).trimmed();
  return QStringLiteral("<ns2:cabecalho xmlns:ns2=\"%1\" versao=\"3\"><versaoDados>3</versaoDados></ns2:cabecalho>")
      .arg(zuli::nfse::kit::Esc(ns));
}

std::unique_ptr<zuli::nfse::TnWsdlGinfes> TZuliDPGerarArqRPSGinfesGissOnline::GetServiceGinfesInstancia(
    const QString& certificado) {
  // Read again here because the queries reach this method without passing through Executar, which
  // also fills the field.
  FCfgNfse = TnUtilNFSE::PegarCfgNfsePorEscrit(FCtx.FParCodigoEscrit);
  if (!FCfgNfse) throw Error(Vdconsts::text("ZuliSRpsObjSemCfgNfse", FCtx.FParCodigoEscrit));
  std::unique_ptr<zuli::nfse::TnWsdlGinfes> servico =
      zuli::nfse::TnWsdlGinfesFactory::Build(*FCfgNfse, FCtx.FSistemaNFSe, QString());
  // Only the standard client and classes derived from it have this field; for any other service
  // the cast gives null and the certificate is not set here.
  if (auto* padrao = dynamic_cast<zuli::nfse::TnWsdlGinfesPadrao*>(servico.get())) padrao->FCertificado = certificado;
  return servico;
}

// Produces the signed batch for an office that does not send now. It uses the certificate
// registered for the office, with no choice made through EscolherCertificado, and validates the
// signed text before keeping it.
void TZuliDPGerarArqRPSGinfesGissOnline::GerarSemEnvio() {
  QString xml = FLoteXml;
  AssinarTagXML(xml, QStringLiteral("p:LoteRps"), TnUtilNFSE::PegarCertificado(FCtx.FParCodigoEscrit));
  const QString xsd = Schema(SchemaEnvio);
  if (!xsd.isEmpty()) {
    const QStringList erros = ValidarXmlSchema(xml, xsd);
    if (!erros.isEmpty()) {
      // The batch stands; its signed copy has no place.
      GravarLote(nullptr, false);
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsAbrasfForaDoSchema", erros.first()));
      return;
    }
  }
  GravarLote(&xml, true);
}

// The sending path: choose the certificate, send, handle the reply, and query the lot only when
// TratarRetornoEnvio accepts it.
void TZuliDPGerarArqRPSGinfesGissOnline::GerarNFSE() {
  const QString xml = FLoteXml;
  const QString certificado = EscolherCertificado();
  // No usable certificate, given either as a blank or as a text containing "Nenhum". The batch is
  // still saved unsigned, so the work of building it is kept.
  if (certificado.trimmed().isEmpty() || certificado.contains(QStringLiteral("Nenhum"))) {
    GravarLote(nullptr, false);
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsGinfesSemCertificado"));
    return;
  }
  bool enviado = false;
  const TRetornoWS retorno = EnviarLoteRPS(xml, certificado, enviado);
  // EnviarLoteRPS has already told the user why, and there is no reply to handle.
  if (!enviado) return;
  // Ginfes and GissOnline are queried at once: no pause after the protocol.
  if (TratarRetornoEnvio(retorno, 0)) ChamarConsultaLote(certificado);
}

// Signs, saves and sends, in that order. The out parameter enviado tells a call that failed from a
// reply that refuses the batch; in the second case it is true and the refusal is in the result.
TRetornoWS TZuliDPGerarArqRPSGinfesGissOnline::EnviarLoteRPS(const QString& xmlLoteRPS, const QString& certificado,
                                                             bool& enviado) {
  enviado = false;
  QString assinado = xmlLoteRPS;
  AssinarTagXML(assinado, QStringLiteral("p:LoteRps"), certificado);
  // Saved before the call, so the exact signed text is on disk whatever the service does. If
  // saving fails, the exception leaves here and nothing is sent.
  GravarLote(&assinado, false);
  QString resposta;
  try {
    std::unique_ptr<zuli::nfse::TnWsdlGinfes> servico = GetServiceGinfesInstancia(certificado);
    resposta = servico->RecepcionarLoteRpsV3(MontarCabecalho(), assinado);
  } catch (const std::exception& e) {
    // Nothing is recorded and the run stops here: the batch may be sent again.
    const auto* erro = dynamic_cast<const Error*>(&e);
    MsgTree(TnTipoMensagem::ntMsgErro,
            Vdconsts::text("ZuliSRpsGinfesErroEnvio", erro ? erro->mensagem() : QString::fromUtf8(e.what())));
    return {};
  }
  enviado = true;
  return CriarRetornoEnviarLoteRPS(resposta);
}

// Reads the reply to a sent batch. It is a success only with both a protocol and a numeric lot
// number; everything else returns with messages that say what went wrong.
TRetornoWS TZuliDPGerarArqRPSGinfesGissOnline::CriarRetornoEnviarLoteRPS(const QString& resposta) {
  TRetornoWS retorno;
  // The requested lot stands in until the service confirms its own number, so a refusal can still
  // be tied to a batch.
  retorno.numeroLote = static_cast<int>(FCtx.FParLote);
  // Stored before parsing, so that an unreadable reply is kept as well.
  retorno.arquivo = rps::GuardarCopiaResposta(FCtx, resposta, PrefixoResposta, true);
  TnXMLDocument doc;
  if (!rps::LerRespostaXml(doc, resposta, retorno)) return retorno;
  const XmlNode raiz = doc.DocumentElement();
  // The name is matched by a part of it, so a prefix chosen by the server does not matter. The
  // first two children of each message are joined: "A" and "B" give "A - B", and a missing one
  // leaves its side blank.
  for (const XmlNode& filho : raiz.ChildElements())
    if (filho.NodeName().contains(QStringLiteral("ListaMensagemRetorno"))) {
      for (const XmlNode& m : filho.ChildElements()) {
        const QList<XmlNode> partes = m.ChildElements();
        retorno.mensagens << partes.value(0).Text().trimmed() + QStringLiteral(" - ") +
                                 partes.value(1).Text().trimmed();
      }
      // An empty list is still a refusal; without this line the user would get a failure with no
      // reason.
      if (retorno.mensagens.isEmpty()) retorno.mensagens << Vdconsts::text("ZuliSNfseRespostaIlegivel");
      return retorno;
    }
  // By name, not by position: a reply of any other shape is no acceptance.
  const QString protocolo = raiz.FindChild(QStringLiteral("Protocolo")).Text().trimmed();
  const QString lote = raiz.FindChild(QStringLiteral("NumeroLote")).Text().trimmed();
  bool ok = false;
  // Fails on blank, on other characters and on a number too large for int, and each of these
  // counts as no acceptance.
  const int numero = lote.toInt(&ok);
  if (protocolo.isEmpty() || !ok) {
    retorno.mensagens << Vdconsts::text("ZuliSNfseRespostaSemProtocolo");
    return retorno;
  }
  retorno.numeroLote = numero;
  retorno.protocolo = protocolo;
  retorno.dataRecebimento = TnUtilNFSE::DateTimeXMLToDateTime(raiz.FindChild(QStringLiteral("DataRecebimento")).Text());
  retorno.sucesso = true;
  return retorno;
}

// ---- The batch query's requests and reader ----------------------------------

void TZuliDPGerarArqRPSGinfesGissOnline::DefinirEscritorioConsulta(int codigoEscrit) {
  // Header, namespaces and the reader of the lot query all take the office from FCtx. A caller
  // that queries without running Executar sets it through this method first.
  FCtx.FParCodigoEscrit = codigoEscrit;
}

// Shared by the two queries by protocol. raiz is the local name of the root element and chaveNs
// the configuration key of its namespace; the two have to belong together.
QString TZuliDPGerarArqRPSGinfesGissOnline::GerarXMLConsulta(const QString& raiz, const QString& chaveNs,
                                                             const QString& cnpjPrestador,
                                                             const QString& inscrMunicPrestador,
                                                             const QString& protocolo, const QString& certificado) {
  QString nsEnvio, nsTipos;
  if (const auto cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FCtx.FParCodigoEscrit)) {
    nsEnvio = cfg->ExtrairURLDaCfgNfse(chaveNs).trimmed();
    nsTipos = cfg->ExtrairURLDaCfgNfse(QStringLiteral("NsTipos")).trimmed();
  }
  rps::NoGinfes doc{Ns2 + raiz, {}, {}};
  rps::NoGinfes& prestador = doc.Adicionar(Ns2 + QStringLiteral("Prestador"));
  prestador.Adicionar(Ns1 + QStringLiteral("Cnpj"), cnpjPrestador.trimmed());
  // Left out when blank, as the schema allows.
  prestador.Adicionar(Ns1 + QStringLiteral("InscricaoMunicipal"), inscrMunicPrestador.trimmed());
  doc.Adicionar(Ns2 + QStringLiteral("Protocolo"), protocolo.trimmed());
  QString xml;
  {
    QXmlStreamWriter w(&xml);
    w.writeNamespace(nsEnvio, QStringLiteral("p"));
    w.writeNamespace(nsTipos, QStringLiteral("p1"));
    Escrever(w, doc, nsEnvio, nsTipos);
  }
  // As in the other requests, the tag given is the last child of the root. Signing comes after the
  // writing is finished, since a later change to the text would invalidate the signature.
  AssinarTagXML(xml, QStringLiteral("p:Protocolo"), certificado);
  return xml;
}

// Prepares everything that does not depend on the RPS number and returns a function that asks for
// one number at a time. An empty function means that the service cannot be asked for this office.
// The function keeps a pointer to this generator, which must outlive it.
TZuliGerarArqRPS::ConsultaRps TZuliDPGerarArqRPSGinfesGissOnline::ConsultaPorRps(const rps::EnvioEmCurso& envio) {
  FCtx.FParCodigoEscrit = envio.escritorio;
  const auto cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(envio.escritorio);
  if (!cfg) return {};
  // The service's published name, beside its lot query's, where the
  // installation does not set it.
  QString nsEnvio = cfg->ExtrairURLDaCfgNfse(QStringLiteral("NsConsultarNfseRpsEnvio")).trimmed();
  // Derived from the lot query's namespace: an ending "servico_consultar_lote_rps_envio_v03.xsd"
  // becomes "servico_consultar_nfse_rps_envio_v03.xsd".
  if (nsEnvio.isEmpty())
    nsEnvio = cfg->ExtrairURLDaCfgNfse(QStringLiteral("NsConsultarLoteRpsEnvio"))
                  .trimmed()
                  .replace(QStringLiteral("consultar_lote_rps_envio"), QStringLiteral("consultar_nfse_rps_envio"));
  const QString nsTipos = cfg->ExtrairURLDaCfgNfse(QStringLiteral("NsTipos")).trimmed();
  // When the lot namespace has another form, the replacement above changes nothing, and this test
  // then declines the query instead of sending it under the wrong namespace.
  if (!nsEnvio.contains(QStringLiteral("consultar_nfse_rps")) || nsTipos.isEmpty()) return {};
  QString cnpj, inscricao;
  // Joined on company and establishment together, as the office refers to its establishment by
  // both codes.
  QSqlQuery estab = nDMConexao().ExecuteQuery(
      "SELECT ES.INSCRFEDERAL, ES.INSCRMUNIC FROM ESTAB ES JOIN ESCRITORIO E ON E.CODIGOEMPRESA = ES.CODIGOEMPRESA"
      " AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = ?",
      {envio.escritorio});
  if (estab.next()) {
    cnpj = Nutil::InscrFederalCanonica(estab.value(0).toString());
    inscricao = Limpo(estab.value(1).toString());
  }
  const QString certificado = TnUtilNFSE::PegarCertificado(envio.escritorio);
  // Shared so that the function below can be copied; a unique_ptr would make it movable only. All
  // copies then use the same service object.
  std::shared_ptr<zuli::nfse::TnWsdlGinfes> servico = GetServiceGinfesInstancia(certificado);
  // Copied out of envio, which is only a reference and may be gone when the function is called.
  const QString serie = envio.serie;
  const int escritorio = envio.escritorio;
  return [this, servico, nsEnvio, nsTipos, cnpj, inscricao, certificado, serie, escritorio](qint64 n) {
    rps::NoGinfes doc{Ns2 + QStringLiteral("ConsultarNfseRpsEnvio"), {}, {}};
    rps::NoGinfes& id = doc.Adicionar(Ns2 + QStringLiteral("IdentificacaoRps"));
    id.Adicionar(Ns1 + QStringLiteral("Numero"), QString::number(n));
    id.Adicionar(Ns1 + QStringLiteral("Serie"), serie);
    id.Adicionar(Ns1 + QStringLiteral("Tipo"), QStringLiteral("1"));
    rps::NoGinfes& prestador = doc.Adicionar(Ns2 + QStringLiteral("Prestador"));
    prestador.Adicionar(Ns1 + QStringLiteral("Cnpj"), cnpj);
    prestador.Adicionar(Ns1 + QStringLiteral("InscricaoMunicipal"), inscricao);
    QString xml;
    {
      QXmlStreamWriter w(&xml);
      w.writeNamespace(nsEnvio, QStringLiteral("p"));
      w.writeNamespace(nsTipos, QStringLiteral("p1"));
      Escrever(w, doc, nsEnvio, nsTipos);
    }
    // This request has no Protocolo, so Prestador is the element named for the signature.
    AssinarTagXML(xml, QStringLiteral("p:Prestador"), certificado);
    // MontarCabecalho reads the office from FCtx at the moment of the call, not from the captured
    // copy. FCtx must still hold this office while the function is in use.
    return rps::LerRespostaPorRps(servico->ConsultarNfsePorRpsV3(MontarCabecalho(), xml), escritorio);
  };
}

QString TZuliDPGerarArqRPSGinfesGissOnline::GerarXMLConsultarLoteRPS(const QString& cnpjPrestador,
                                                                     const QString& inscrMunicPrestador,
                                                                     const QString& protocolo,
                                                                     const QString& certificado) {
  return GerarXMLConsulta(QStringLiteral("ConsultarLoteRpsEnvio"), QStringLiteral("NsConsultarLoteRpsEnvio"),
                          cnpjPrestador, inscrMunicPrestador, protocolo, certificado);
}

// Same body and signature as the lot query; only the root and its namespace key differ.
QString TZuliDPGerarArqRPSGinfesGissOnline::GerarXMLConsultarSituacaoLoteRPS(const QString& cnpjPrestador,
                                                                             const QString& inscrMunicPrestador,
                                                                             const QString& protocolo,
                                                                             const QString& certificado) {
  return GerarXMLConsulta(QStringLiteral("ConsultarSituacaoLoteRpsEnvio"),
                          QStringLiteral("NsConsultarSituacaoLoteRpsEnvio"), cnpjPrestador, inscrMunicPrestador,
                          protocolo, certificado);
}

namespace {

// The n-th (from 1) element child; null when there are fewer.
XmlNode FilhoN(const XmlNode& no, int n) {
  const QList<XmlNode> filhos = no.ChildElements();
  return n >= 1 && n <= filhos.size() ? filhos[n - 1] : XmlNode();
}

}  // namespace

// Reads the reply to the lot query in one of three ways: an exception when it cannot be read or an
// NFS-e lacks its RPS, messages without success when the service refuses or answers in an unknown
// form, or the list of NFS-e with success.
TRetornoWS TZuliDPGerarArqRPSGinfesGissOnline::CriarRetornoConsultarLoteRPS(const QString& resposta) {
  TRetornoWS retorno;
  TnXMLDocument doc;
  try {
    doc.LoadFromXML(resposta);
  } catch (const std::exception& e) {
    // The flag is false here and for a missing root, where there is no content at all; it is true
    // below, where the reply was read but an NFS-e has no RPS.
    throw zuli::nfse::ERespostaConsultaGinfes(QString::fromUtf8(e.what()), false);
  }
  const XmlNode raiz = doc.DocumentElement();
  if (!raiz) throw zuli::nfse::ERespostaConsultaGinfes(Vdconsts::text("ZuliSRpsGinfesConsultaVazia"), false);
  // Known by local name: the prefix is the server's to choose.
  const XmlNode primeiro = FilhoN(raiz, 1);
  // A root without children gives an empty name, which matches neither list and ends in the
  // unknown-error message.
  const QString nome = primeiro ? primeiro.LocalName() : QString();
  if (nome == QLatin1String("ListaMensagemRetorno")) {
    for (const XmlNode& m : primeiro.ChildElements()) {
      // A message may begin with the RPS it concerns. Code and text are then children 2 and 3
      // instead of 1 and 2; without the shift, the RPS data would be shown as the code.
      const bool comRps = FilhoN(m, 1).LocalName() == QLatin1String("IdentificacaoRps");
      retorno.mensagens << FilhoN(m, comRps ? 2 : 1).Text().trimmed() + QStringLiteral(" - ") +
                               FilhoN(m, comRps ? 3 : 2).Text().trimmed();
    }
    // A refusal that says nothing is still a refusal the user must see.
    if (retorno.mensagens.isEmpty()) retorno.mensagens << Vdconsts::text("ZuliSRpsGinfesConsultaErroDesconhecido");
    return retorno;
  }
  if (nome != QLatin1String("ListaNfse")) {
    retorno.mensagens << Vdconsts::text("ZuliSRpsGinfesConsultaErroDesconhecido");
    return retorno;
  }
  // CompNfse / Nfse / InfNfse: an NFS-e without its RPS is no answer to write.
  for (const XmlNode& comp : primeiro.ChildElements()) {
    const XmlNode dados = FilhoN(FilhoN(comp, 1), 1);
    const XmlNode rpsNo = dados ? dados.FindChild(QStringLiteral("IdentificacaoRps")) : XmlNode();
    // Throwing discards the NFS-e already collected, so the caller never receives part of a lot.
    if (!rpsNo) throw zuli::nfse::ERespostaConsultaGinfes(QStringLiteral("InfNfse"), true);
    TNFSeGerada g;
    g.codigoEscrit = QString::number(FCtx.FParCodigoEscrit);
    g.numeroRps = rpsNo.FindChild(QStringLiteral("Numero")).Text().trimmed();
    g.serieRps = rpsNo.FindChild(QStringLiteral("Serie")).Text().trimmed();
    g.status = QStringLiteral("1");
    g.codigoVerificacao = dados.FindChild(QStringLiteral("CodigoVerificacao")).Text().trimmed();
    g.dataEmissao = dados.FindChild(QStringLiteral("DataEmissao")).Text().trimmed();
    // The tag Numero occurs at two levels: here it is the number of the NFS-e, while the one taken
    // from rpsNo above is the number of the RPS.
    g.numeroNfse = dados.FindChild(QStringLiteral("Numero")).Text().trimmed();
    retorno.nfses << g;
  }
  retorno.sucesso = true;
  return retorno;
}

// Registers the class during static initialisation, before main runs. Nothing refers to this
// object by name, so it has to stay even though it looks idle.
static const ClassRegistrar registro({
    .name = "TZuliDPGerarArqRPSGinfesGissOnline",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarArqRPSGinfesGissOnline>,
    .menus = {{.category = "00 Arquivos",
               .caption = "Gerar Arquivo RPS (GinfesGissOnline)",
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
    // Reached through "Gerar RPS NFSe", whose right it takes.
    .dono = "TZuliDPGerarArqRPSBase",
});
